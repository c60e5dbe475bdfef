// What a level layout makes of its targets and the bystander's path, and of bad entries: an
// unknown target kind becomes a bottle, a level without path markers keeps the bystander out,
// each with a log line; the level builds either way.

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/scenes/BystanderBuilder.h"
#include "game/scenes/LevelLayouts.h"
#include "game/shooting/BreakableObject.h"
#include "game/shooting/ForArcheryTarget.h"
#include "game/shooting/GirlAnimations.h"
#include "game/shooting/RightLeftAnim.h"
#include "tests/testkit/Harness.h"

namespace {

using engine::GameObject;
using engine::vec3;

LevelEntry entry(int level) {
  LevelEntry e;
  e.level = level;
  e.targets.push_back({"Bottle1", "bottle", "green", vec3(0, 1, 0), {}, 0});
  e.targets.push_back({"Bottle2", "bottle", "brown", vec3(1, 1, 0), MoveData{"patrol", vec3(1, 0, 0), 0, 0.4f}, 0});
  e.targets.push_back({"Face", "archery", "", vec3(5, 3, 0), {}, 4});
  e.targets.push_back({"Vase", "vase", "clear", vec3(-1, 1, 0), {}, 0});
  return e;
}

struct LayoutTest : ::testing::Test {
  // Copies the layout of `e` into a scene that holds the bystander.
  GameObject* copy(const LevelEntry& e) {
    h.addScene("s", [&](engine::Scene&) {
      girl = buildBystander();
      root = makeLayoutTemplate(e, nullptr, {}, girl.get())->instantiate();
    });
    h.load("s");
    h.step();
    return root.get();
  }
  testkit::Harness h;
  engine::Ref<GirlAnimations> girl;
  engine::Ref<GameObject> root;
};

TEST_F(LayoutTest, TargetsGetTheirClassesAndTheBystanderHerPath) {
  LevelEntry e = entry(3);
  e.bystander = BystanderPath{vec3(4, 0, 2), vec3(-4, 0, 2)};
  GameObject* layout = copy(e);
  for (const char* name : {"Bottle1", "Bottle2", "Vase"}) {
    GameObject* b = GameObject::find(name);
    ASSERT_NE(b, nullptr) << name;
    EXPECT_EQ(b->tag(), "BreakableGlass");
    EXPECT_NE(b->getComponent<BreakableObject>(), nullptr);
    EXPECT_NE(b->getComponent<engine::BoxCollider>(), nullptr) << "the bullet meets it";
    EXPECT_FALSE(b->getComponent<BreakableObject>()->Replacements.empty());
  }
  EXPECT_NE(GameObject::find("Bottle2")->getComponentInParent<RightLeftAnim>(), nullptr) << "it rides a patrol";
  const GameObject* face = GameObject::find("Face");
  ASSERT_NE(face, nullptr);
  const auto* archery = face->getComponent<ForArcheryTarget>();
  ASSERT_NE(archery, nullptr);
  EXPECT_EQ(archery->totalHitsToFall, 4);
  EXPECT_TRUE(face->getComponent<engine::Rigidbody>()->isKinematic());
  EXPECT_NE(archery->scoringEdge(), nullptr);
  EXPECT_TRUE(testkit::Harness::logged("target Vase has an unknown kind \"vase\""));
  EXPECT_FALSE(testkit::Harness::logged("has no collider"));

  // The markers: path02 at the left end turns her right, path01 at the right end back; the
  // bullet's rays pass through them.
  const GameObject* left = GameObject::find("path02");
  const GameObject* right = GameObject::find("path01");
  ASSERT_TRUE(left && right);
  EXPECT_LT(left->transform().position().x, right->transform().position().x);
  for (const GameObject* m : {left, right}) {
    EXPECT_TRUE(m->getComponent<engine::BoxCollider>()->isTrigger());
    EXPECT_EQ(m->layer(), 2);
  }
  ASSERT_TRUE(girl);
  EXPECT_EQ(girl->transform().parent(), &layout->transform()) << "she walks in the layout's axes";
  EXPECT_GT(girl->transform().position().x, left->transform().position().x);
  EXPECT_LT(girl->transform().position().x, right->transform().position().x);
  EXPECT_EQ(girl->WaypointsAry.size(), 2u);
}

// A patrolling bottle paces its rail: from where it starts, 4.8 x speed to the right and back
// every 10 s, and no further, however long the level runs.
TEST_F(LayoutTest, APatrollingBottleStaysOnItsRail) {
  copy(entry(5));
  GameObject* bottle = GameObject::find("Bottle2");
  ASSERT_NE(bottle, nullptr);
  const float start = bottle->transform().position().x;
  float lo = 0, hi = 0;
  for (int frame = 0; frame < 60 * 90; ++frame) {
    h.step();
    const float x = bottle->transform().position().x - start;
    lo = std::min(lo, x);
    hi = std::max(hi, x);
  }
  EXPECT_GT(lo, -0.1f) << "a frame's worth of drift a cycle at most";
  EXPECT_NEAR(hi, 4.8f * 0.4f, 0.05f);
  EXPECT_NEAR(bottle->transform().position().x - start, 0, 0.1f) << "back at the start after 9 cycles";
}

TEST_F(LayoutTest, ALevelWithoutPathMarkersKeepsTheBystanderOutAndStillBuilds) {
  copy(entry(4));
  ASSERT_TRUE(girl);
  EXPECT_FALSE(girl->gameObject().activeSelf());
  EXPECT_TRUE(testkit::Harness::logged("Level 4 has no bystander path markers"));
  EXPECT_NE(GameObject::find("Bottle1"), nullptr);
}

}  // namespace
