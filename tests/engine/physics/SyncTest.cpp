// Moves made by hand reach the world: a collider whose object, parent or grandparent moved,
// turned, grew or changed parents is found where it is now, by the next query of the frame,
// while everything that did not move stays where the world has it.

#include <functional>

#include "tests/engine/physics/PhysicsFixture.h"

namespace physics_test {
namespace {

using SyncTest = PhysicsTest;

// root (0, 0, 10) > middle (0, 0, 2) > leaf, a unit box: its near face is 11.5 along +z.
struct Tree {
  GameObject* root;
  GameObject* middle;
  GameObject* leaf;
  GameObject* other;  // elsewhere, at (0, 0, 30), no collider
};

Tree makeTree() {
  Tree t;
  t.root = GameObject::create("root");
  t.root->transform().setPosition(vec3(0, 0, 10));
  t.middle = GameObject::create("middle", &t.root->transform());
  t.middle->transform().setLocalPosition(vec3(0, 0, 2));
  t.leaf = GameObject::create("leaf", &t.middle->transform());
  t.leaf->addComponent<BoxCollider>();
  t.other = GameObject::create("other");
  t.other->transform().setPosition(vec3(0, 0, 30));
  return t;
}

float distanceAhead() {
  const auto hit = Physics::raycast(vec3(0), vec3(0, 0, 1));
  return hit ? hit->distance : -1;
}

struct Move {
  const char* what;
  std::function<void(Tree&)> change;
  float distance;  // to the leaf's near face afterwards
};

const Move kMoves[] = {
    {"the root moves", [](Tree& t) { t.root->transform().setPosition(vec3(0, 0, 20)); }, 21.5f},
    {"the middle moves", [](Tree& t) { t.middle->transform().setLocalPosition(vec3(0, 0, 6)); }, 15.5f},
    {"the root turns", [](Tree& t) { t.root->transform().rotate(vec3(0, 1, 0), 180); }, 7.5f},
    {"the root grows", [](Tree& t) { t.root->transform().setLocalScale(vec3(2)); }, 13.0f},
    {"the leaf changes parents", [](Tree& t) { t.leaf->transform().setParent(&t.other->transform(), false); }, 29.5f},
    {"the middle changes parents, then its new parent moves",
     [](Tree& t) {
       t.middle->transform().setParent(&t.other->transform(), true);
       t.other->transform().translate(vec3(0, 0, 5), Space::World);
     },
     16.5f},
    {"the root gets a body and moves",
     [](Tree& t) {
       t.root->addComponent<Rigidbody>()->setKinematic(true);
       t.root->transform().setPosition(vec3(0, 0, 20));
     },
     21.5f},
};

// Moves between frames and moves in a frame's update, seen by a query in the same update (after
// syncTransforms) and by one in the late update (without).
TEST_F(SyncTest, AColliderMovedThroughItsParentsIsFoundWhereItIsNow) {
  for (const Move& m : kMoves) {
    SCOPED_TRACE(m.what);
    {
      Tree t = makeTree();
      h.step();
      EXPECT_NEAR(distanceAhead(), 11.5f, 1e-3f);
      m.change(t);
      h.step();
      EXPECT_NEAR(distanceAhead(), m.distance, 1e-3f);
      for (GameObject* go : {t.root, t.other}) destroyNow(go);
    }
    {
      struct Mover : Component {
        std::function<void()> change;
        float inUpdate = 0, inLateUpdate = 0;
        void onUpdate() override {
          distanceAhead();  // the world is synced for this phase
          change();
          Physics::syncTransforms();
          inUpdate = distanceAhead();
        }
        void onLateUpdate() override { inLateUpdate = distanceAhead(); }
      };
      Tree t = makeTree();
      h.step();
      auto* mover = GameObject::create("mover")->addComponent<Mover>();
      mover->change = [&] { m.change(t); };
      h.step();
      EXPECT_NEAR(mover->inUpdate, m.distance, 1e-3f);
      EXPECT_NEAR(mover->inLateUpdate, m.distance, 1e-3f);
      for (GameObject* go : {t.root, t.other, &mover->gameObject()}) destroyNow(go);
    }
  }
}

TEST_F(SyncTest, WhatDidNotMoveStaysWhereItWasWhileOthersMove) {
  BoxCollider* still = box("still", vec3(0, 0, 10));
  BoxCollider* moving = box("moving", vec3(5, 0, 10));
  GameObject* parent = object("parent", vec3(0, 0, 0));
  GameObject* child = object("child", vec3(-5, 0, 10), &parent->transform());
  child->addComponent<BoxCollider>();
  for (int i = 0; i < 20; ++i) {
    moving->transform().translate(vec3(0, 0, 1), Space::World);
    parent->transform().translate(vec3(0, 0, 1), Space::World);
    h.step();
    const auto ahead = Physics::raycast(vec3(0), vec3(0, 0, 1));
    ASSERT_TRUE(ahead);
    EXPECT_EQ(ahead->collider.get(), still);
    EXPECT_NEAR(ahead->distance, 9.5f, 1e-3f);
    EXPECT_NEAR(Physics::raycast(vec3(5, 0, 0), vec3(0, 0, 1))->distance, 10.5f + i, 1e-3f);
    EXPECT_NEAR(Physics::raycast(vec3(-5, 0, 0), vec3(0, 0, 1))->distance, 10.5f + i, 1e-3f);
  }
  // A collider that was away (disabled) comes back where its object is now.
  still->setEnabled(false);
  still->transform().setPosition(vec3(0, 0, 3));
  h.step();
  still->setEnabled(true);
  h.step();
  EXPECT_NEAR(Physics::raycast(vec3(0), vec3(0, 0, 1))->distance, 2.5f, 1e-3f);
}

// Nothing moved by hand, yet the collider now belongs to a body: a trigger under a still
// kinematic body meets the static box it lies in; a box under a falling body falls with it,
// and stays where it fell when the body goes.
TEST_F(SyncTest, ABodyPutOnAParentTakesItsCollidersAlong) {
  struct Entered : Component {
    int count = 0;
    void onTriggerEnter(Collider&) override { ++count; }
  };
  box("wall", vec3(20, 0, 0), vec3(2));
  GameObject* holder = object("holder", vec3(20, 0, 0));
  GameObject* sensor = object("sensor", vec3(20, 0, 0), &holder->transform());
  sensor->addComponent<BoxCollider>()->setTrigger(true);
  auto* entered = sensor->addComponent<Entered>();
  h.step(2);
  EXPECT_EQ(entered->count, 0) << "two static things never meet";
  holder->addComponent<Rigidbody>()->setKinematic(true);
  h.step(2);
  EXPECT_EQ(entered->count, 1);

  GameObject* parent = object("parent", vec3(0, 10, 0));
  object("child", vec3(0, 10, 0), &parent->transform())->addComponent<BoxCollider>();
  const auto top = [] {
    const auto hit = Physics::raycast(vec3(0, 50, 0), vec3(0, -1, 0));
    return hit ? 50 - hit->distance : -1000.0f;
  };
  h.step();
  EXPECT_NEAR(top(), 10.5f, 1e-3f);
  auto* body = parent->addComponent<Rigidbody>();
  h.step(30);
  const float fallen = top();
  EXPECT_LT(fallen, 9.0f);
  EXPECT_NEAR(fallen, parent->transform().position().y + 0.5f, 1e-3f);
  body->setEnabled(false);  // static again, where it fell to
  h.step(10);
  EXPECT_NEAR(top(), fallen, 1e-3f);
}

// A character's capsule follows its parent between its own moves.
TEST_F(SyncTest, ACharacterCarriedByItsParentIsFoundThere) {
  floor();
  GameObject* carrier = object("carrier", vec3(0, 0, 10));
  GameObject* walker = object("walker", vec3(0, 0, 10), &carrier->transform());
  auto* cc = walker->addComponent<CharacterController>();
  h.step();
  cc->move(vec3(0, -0.1f, 0));
  ASSERT_TRUE(cc->isGrounded());
  const auto at = [] { return Physics::raycast(vec3(0, 1, 0), vec3(0, 0, 1)); };
  ASSERT_TRUE(at());
  EXPECT_NEAR(at()->distance, 9.5f, 1e-2f);
  carrier->transform().setPosition(vec3(0, 0, 20));
  h.step();
  ASSERT_TRUE(at());
  EXPECT_EQ(at()->collider.get(), cc);
  EXPECT_NEAR(at()->distance, 19.5f, 1e-2f);
}

}  // namespace
}  // namespace physics_test
