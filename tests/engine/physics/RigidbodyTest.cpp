// Bodies: gravity and resting, the pose written back and hand moves, kinematic switching,
// frozen axes, forces and explosions, drag, sleep, compounds, continuous detection, the
// game-speed factor, and bodies given nonsense or destroyed in the middle of a step.

#include <cmath>
#include <functional>
#include <limits>

#include "tests/engine/physics/PhysicsFixture.h"

namespace physics_test {
namespace {

using RigidbodyTest = PhysicsTest;

TEST_F(RigidbodyTest, FallsAndComesToRestOnAStaticFloor) {
  floor();
  Rigidbody* b = ball("ball", vec3(0, 5, 0));
  EXPECT_EQ(b->getComponent<SphereCollider>()->attachedRigidbody(), b);
  EXPECT_EQ(GameObject::find("floor")->getComponent<BoxCollider>()->attachedRigidbody(), nullptr);
  h.stepSeconds(0.5);
  // Free fall for 25 steps of 0.02 s: about g t² / 2.
  EXPECT_NEAR(b->transform().position().y, 5.0f - 0.5f * 9.81f * 0.25f, 0.1f);
  EXPECT_LT(b->velocity().y, -4.0f);
  h.stepSeconds(4);
  EXPECT_NEAR(b->transform().position().y, 0.5f, 0.05f);
  EXPECT_NEAR(b->velocity().y, 0.0f, 0.05f);
  EXPECT_TRUE(b->isSleeping());
  // Pushed, it wakes and moves.
  b->addForce(vec3(0, 0, 5), ForceKind::Impulse);
  EXPECT_FALSE(b->isSleeping());
  h.step(10);
  EXPECT_GT(b->transform().position().z, 0.5f);
}

TEST_F(RigidbodyTest, MoreRestingPairsThanBulletsPoolsHoldAllCollide) {
  // 300 balls on the floor, each a pair with it: past the pools the contacts come from the heap.
  floor();
  std::vector<Rigidbody*> balls;
  for (int i = 0; i < 300; ++i)
    balls.push_back(ball("ball" + std::to_string(i), vec3(static_cast<float>(i % 20) * 2, 1, static_cast<float>(i / 20) * 2)));
  h.stepSeconds(3);
  for (Rigidbody* b : balls) {
    ASSERT_NEAR(b->transform().position().y, 0.5f, 0.05f) << b->name();
    EXPECT_TRUE(b->isSleeping()) << b->name();
  }
}

TEST_F(RigidbodyTest, AKinematicBodySwitchedToDynamicFalls) {
  Rigidbody* b = ball("target", vec3(0, 10, 0));
  b->setKinematic(true);
  b->addForce(vec3(0, 1000, 0));  // ignored while kinematic
  h.stepSeconds(1);
  EXPECT_EQ(b->transform().position().y, 10.0f);
  // Moved by hand while kinematic: it goes there, and reports the speed it was moved at.
  b->transform().setPosition(vec3(0, 10, 0.2f));
  h.step();
  EXPECT_NEAR(b->velocity().z, 10.0f, 0.01f);
  b->setKinematic(false);
  EXPECT_EQ(b->velocity(), vec3(0.0f));  // starts at rest
  h.stepSeconds(1);
  EXPECT_LT(b->transform().position().y, 6.0f);
  EXPECT_NEAR(b->transform().position().z, 0.2f, 1e-4f);
  // And back: it stops where it is.
  b->setKinematic(true);
  const vec3 held = b->transform().position();
  h.stepSeconds(0.5);
  EXPECT_EQ(b->transform().position(), held);
}

TEST_F(RigidbodyTest, FrozenRotationHoldsUnderTorque) {
  struct Case {
    const char* what;
    AxisMask frozen;
    vec3 heldAxis;  // a body axis that must keep pointing the same way
  };
  const Case cases[] = {
      {"all axes", AxisMask::XYZ, vec3(0)},
      {"x and z: turns about y only", AxisMask::X | AxisMask::Z, vec3(0, 1, 0)},
      {"y: turns about x and z only", AxisMask::Y, vec3(0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testkit::Harness local(Clock::kFixedStep);
    GameObject* go = object("spinner", vec3(0));
    go->transform().setEulerAngles(vec3(0, 30, 0));
    go->addComponent<BoxCollider>()->setSize(vec3(1, 2, 3));
    auto* b = go->addComponent<Rigidbody>();
    b->setUseGravity(false);
    b->setFrozenRotation(c.frozen);
    const quat start = go->transform().rotation();
    for (int i = 0; i < 50; ++i) {
      b->addTorque(vec3(3, 5, 7));
      b->addForceAtPosition(vec3(0, 0, 10), go->transform().position() + vec3(1, 1, 0));
      local.step();
    }
    const quat end = go->transform().rotation();
    if (c.frozen == AxisMask::XYZ) {
      EXPECT_EQ(end, start);
      EXPECT_EQ(b->angularVelocity(), vec3(0.0f));
    } else {
      EXPECT_GT(std::fabs(glm::dot(end, start)), 0.0f);
      EXPECT_LT(std::fabs(glm::dot(end, start)), 0.999f);  // it did turn
    }
    if (glm::length(c.heldAxis) > 0) {
      const vec3 a = end * c.heldAxis;
      EXPECT_NEAR(glm::dot(a, start * c.heldAxis), 1.0f, 1e-4f);
    }
    if (c.frozen == AxisMask::Y) {
      EXPECT_NEAR(b->angularVelocity().y, 0.0f, 1e-5f);
    }
  }
}

TEST_F(RigidbodyTest, ForcesImpulsesAndVelocitiesHaveTheirUnits) {
  struct Case {
    const char* what;
    float mass;
    std::function<void(Rigidbody&)> push;
    float expectedSpeed;  // along x, after one step
  };
  const Case cases[] = {
      {"impulse / mass", 2, [](Rigidbody& b) { b.addForce(vec3(4, 0, 0), ForceKind::Impulse); }, 2},
      {"velocity change ignores mass", 2, [](Rigidbody& b) { b.addForce(vec3(4, 0, 0), ForceKind::VelocityChange); },
       4},
      {"force over one step", 2, [](Rigidbody& b) { b.addForce(vec3(100, 0, 0)); }, 100.0f / 2 * Clock::kFixedStep},
      {"acceleration over one step", 2, [](Rigidbody& b) { b.addForce(vec3(100, 0, 0), ForceKind::Acceleration); },
       100.0f * Clock::kFixedStep},
      {"velocity set", 5, [](Rigidbody& b) { b.setVelocity(vec3(7, 0, 0)); }, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testkit::Harness local(Clock::kFixedStep);
    Rigidbody* b = ball("b", vec3(0));
    b->setUseGravity(false);
    b->setMass(c.mass);
    b->setAngularDrag(0);
    c.push(*b);
    local.step();
    EXPECT_NEAR(b->velocity().x, c.expectedSpeed, 1e-3f);
    local.stepSeconds(1);
    EXPECT_NEAR(b->transform().position().x, c.expectedSpeed * 1.02f, 0.01f);  // 51 steps of 0.02 s
  }
}

TEST_F(RigidbodyTest, DragSlowsByItsFactorEachStep) {
  Rigidbody* b = ball("b", vec3(0));
  b->setUseGravity(false);
  b->setDrag(1);
  b->setVelocity(vec3(10, 0, 0));
  h.stepSeconds(1);
  EXPECT_NEAR(b->velocity().x, 10.0f / std::pow(1.02f, 50.0f), 0.02f);
}

TEST_F(RigidbodyTest, ExplosionPushesAwayWithFalloffWithinItsRadius) {
  auto at = [](const char* name, vec3 p) {
    Rigidbody* b = ball(name, p);
    b->setUseGravity(false);
    return b;
  };
  Rigidbody* near = at("near", vec3(2, 0, 0));
  Rigidbody* far = at("far", vec3(0, 0, 4));
  Rigidbody* out = at("out", vec3(-7, 0, 0));
  for (Collider* c : Physics::overlapSphere(vec3(0), 5.0f))
    if (Rigidbody* b = c->attachedRigidbody()) b->addExplosionForce(100, vec3(0), 5.0f, 0, ForceKind::Impulse);
  out->addExplosionForce(100, vec3(0), 5.0f, 0, ForceKind::Impulse);  // beyond the radius: nothing
  h.step();
  // Nearest surface points are 1.5 and 3.5 from the centre: 70 and 30 units of impulse.
  EXPECT_NEAR(near->velocity().x, 70.0f, 0.5f);
  EXPECT_NEAR(far->velocity().z, 30.0f, 0.5f);
  EXPECT_NEAR(near->velocity().y, 0.0f, 1e-3f);
  EXPECT_EQ(out->velocity(), vec3(0.0f));
  // The upward modifier lifts.
  Rigidbody* lifted = at("lifted", vec3(20, 0, 0));
  lifted->addExplosionForce(100, vec3(18, 0, 0), 0, 1.0f, ForceKind::Impulse);
  h.step();
  EXPECT_GT(lifted->velocity().y, 10.0f);
  EXPECT_GT(lifted->velocity().x, 10.0f);
}

TEST_F(RigidbodyTest, ChildCollidersMakeOneCompoundBody) {
  floor();
  GameObject* root = object("dumbbell", vec3(0, 3, 0));
  auto* body = root->addComponent<Rigidbody>();
  for (float x : {-1.0f, 1.0f}) object("end", vec3(x, 3, 0), &root->transform())->addComponent<SphereCollider>();
  h.stepSeconds(3);
  EXPECT_EQ(world().bodyCount(), 1u);
  // Both ends rest on the floor: the body's origin at ball height, level.
  EXPECT_NEAR(root->transform().position().y, 0.5f, 0.05f);
  EXPECT_NEAR(body->worldCenterOfMass().y, 0.5f, 0.05f);
  EXPECT_NEAR(glm::dot(root->transform().right(), vec3(1, 0, 0)), 1.0f, 1e-3f);
  for (Transform* end : root->transform().children()) EXPECT_NEAR(end->position().y, 0.5f, 0.05f);
}

TEST_F(RigidbodyTest, CapsuleAxisCanChangeWhileRunning) {
  GameObject* go = object("figure", vec3(0, 1, 0));
  auto* capsule = go->addComponent<CapsuleCollider>();
  capsule->setRadius(0.3f);
  capsule->setHeight(2);
  auto* body = go->addComponent<Rigidbody>();
  body->setKinematic(true);
  auto top = [] { return Physics::raycast(vec3(0, 10, 0), vec3(0, -1, 0))->point.y; };
  EXPECT_NEAR(top(), 2.0f, 1e-3f);
  capsule->setDirection(2);  // lies along z
  EXPECT_NEAR(top(), 1.3f, 1e-3f);
  EXPECT_NEAR(Physics::raycast(vec3(0, 1, 10), vec3(0, 0, -1))->point.z, 1.0f, 1e-3f);
  capsule->setDirection(5);
  EXPECT_EQ(capsule->direction(), 2);
  EXPECT_TRUE(testkit::Harness::logged("direction 5 is not 0, 1 or 2"));
}

TEST_F(RigidbodyTest, ContinuousDetectionStopsASmallFastBodyAtAThinWall) {
  // 0.05 across at 790 units/s travels 15.8 units per step; the wall is 0.1 thick.
  auto shoot = [](bool continuous, float x) {
    testkit::Harness local(1.0 / 60.0);
    box("wall", vec3(0, 0, 10), vec3(20, 20, 0.1f));
    Rigidbody* b = ball("bullet", vec3(x, 0, 0), 0.025f);
    b->setUseGravity(false);
    b->setContinuousDetection(continuous);
    b->setVelocity(vec3(0, 0, 790));
    local.step(12);
    return b->transform().position().z > 10.0f;
  };
  int passedWith = 0, passedWithout = 0;
  for (int i = 0; i < 40; ++i) {
    const float x = -5.0f + 0.25f * static_cast<float>(i);
    passedWith += shoot(true, x) ? 1 : 0;
    passedWithout += shoot(false, x) ? 1 : 0;
  }
  EXPECT_EQ(passedWith, 0);
  EXPECT_GT(passedWithout, 0);  // the case is a real one
}

TEST_F(RigidbodyTest, NothingMovesAtGameSpeedZeroAndHalfSpeedHalvesTheSteps) {
  Rigidbody* b = ball("ball", vec3(0, 10, 0));
  h.step(10);
  const vec3 before = b->transform().position();
  const std::uint64_t steps = world().stepCount();
  Time::setTimeScale(0);
  b->addForce(vec3(0, 0, 100), ForceKind::Impulse);
  h.step(30);
  EXPECT_EQ(b->transform().position(), before);
  EXPECT_EQ(world().stepCount(), steps);
  Time::setTimeScale(0.5f);
  h.step(10);
  EXPECT_EQ(world().stepCount(), steps + 5);
  EXPECT_GT(b->transform().position().z, 0.0f);
}

TEST_F(RigidbodyTest, AHandMoveTeleportsTheBodyAndItCarriesOn) {
  Rigidbody* b = ball("ball", vec3(0, 0, 0));
  b->setUseGravity(false);
  b->setVelocity(vec3(1, 0, 0));
  h.step(10);
  EXPECT_NEAR(b->transform().position().x, 0.2f, 1e-4f);
  b->transform().setPosition(vec3(50, 5, 0));
  h.step(10);
  EXPECT_NEAR(b->transform().position().x, 50.2f, 1e-4f);
  EXPECT_NEAR(b->transform().position().y, 5.0f, 1e-5f);
  EXPECT_NEAR(b->velocity().x, 1.0f, 1e-4f);
  // A parent moved by hand carries a body along too.
  GameObject* parent = object("parent", vec3(0));
  b->transform().setParent(&parent->transform());
  parent->transform().setPosition(vec3(0, 100, 0));
  h.step();
  EXPECT_NEAR(b->transform().position().y, 105.0f, 1e-3f);
}

TEST_F(RigidbodyTest, BadInputGivesDefinedResults) {
  floor();
  Rigidbody* b = ball("massless", vec3(0, 3, 0));
  b->setMass(0);
  EXPECT_TRUE(testkit::Harness::logged("mass 0.000000 is not positive and finite"));
  EXPECT_EQ(b->mass(), Rigidbody::kMinMass);
  b->setMass(std::numeric_limits<float>::quiet_NaN());
  EXPECT_EQ(b->mass(), Rigidbody::kMinMass);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  b->setVelocity(vec3(nan, 0, 0));
  b->addForce(vec3(0, nan, 0));
  b->addTorque(vec3(0, 0, nan));
  b->addExplosionForce(nan, vec3(0), 5);
  EXPECT_TRUE(testkit::Harness::logged("velocity is not finite; ignored"));
  h.stepSeconds(3);
  // Falls as anything does, and rests on the floor.
  const vec3 p = b->transform().position();
  EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
  EXPECT_NEAR(p.y, 0.5f, 0.05f);

  // A body without colliders still moves, touches nothing and is not hit by rays.
  GameObject* bare = object("bare", vec3(0, 10, 0));
  auto* bareBody = bare->addComponent<Rigidbody>();
  h.stepSeconds(1);
  EXPECT_LT(bare->transform().position().y, 6.0f);
  EXPECT_FALSE(Physics::raycast(bare->transform().position() + vec3(0, 0, -5), vec3(0, 0, 1), 10.0f));
  // A second body on one object is ignored with a log line.
  bare->addComponent<Rigidbody>();
  EXPECT_TRUE(testkit::Harness::logged("already has a body"));
  EXPECT_EQ(world().bodyCount(), 2u);
  destroyNow(bareBody);
  EXPECT_EQ(world().bodyCount(), 1u);
}

TEST_F(RigidbodyTest, ABodyDestroyedInTheMiddleOfAStepIsGoneCleanly) {
  // One component destroys a body in its physics-step callback; the world steps right after.
  class Killer : public Component {
   public:
    Ref<GameObject> victim;
    int steps = 0;
    void onPhysicsStep() override {
      if (++steps == 5) destroyNow(victim.get());
    }
  };
  floor();
  Rigidbody* b = ball("victim", vec3(0, 2, 0));
  Rigidbody* other = ball("other", vec3(0.2f, 3.2f, 0));  // about to land on the victim
  auto* killer = object("killer", vec3(0))->addComponent<Killer>();
  killer->victim = &b->gameObject();
  const Ref<Rigidbody> ref(b);
  h.step(10);
  EXPECT_FALSE(ref);
  EXPECT_EQ(world().bodyCount(), 1u);
  EXPECT_FALSE(Physics::raycast(vec3(0, 2, -5), vec3(0, 0, 1), 10.0f, Physics::kAllLayers));
  h.stepSeconds(3);
  EXPECT_NEAR(other->transform().position().y, 0.5f, 0.05f);  // fell through where the victim was
}

}  // namespace
}  // namespace physics_test
