// The zones a player flies into and the timed remains: an attack zone shows its fire while
// the player is inside, a goal counts once, a safe zone goes when an asteroid reaches it, and
// remains play their fall slowly and go 6 s later. Only the tags named set them off.

#include <gtest/gtest.h>

#include "engine/anim/Animation.h"
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/gameplay/ObjectiveHandler.h"
#include "game/shooting/DestroyObject.h"
#include "game/shooting/safezone.h"
#include "game/shooting/successout.h"
#include "game/shooting/triggerattack.h"
#include "tests/testkit/Harness.h"

using engine::GameObject;
using engine::vec3;

namespace {

// Every test gets a running scene and a level with one Kill objective. Its three associated
// objects are left empty, as only their number matters: InitObjeiveMech turns it into Enemies ==
// 3. The tests add their zones and movers to the scene after it has loaded.
struct ZonesTest : ::testing::Test {
  ZonesTest() {
    h.addScene("s", [](engine::Scene&) {});
    h.load("s");
    h.step();
    objectives = GameObject::create("Objectives")->addComponent<ObjectiveHandler>();
    Level lv;
    Objective o;
    o.type = ObjectiveTypes::Kill;
    o.AsociatedObjects.resize(3);
    lv.All.push_back(o);
    objectives->AllObjectives.push_back(lv);
    h.step();
    objectives->InitObjeiveMech();
  }

  /// A trigger box at the origin, 10 units a side.
  static GameObject* zone(const char* name) {
    // Centred on the origin, the box reaches 5 units each way, so the movers' start at z = -50 and
    // the exit point at z = 50 are both well outside.
    GameObject* go = GameObject::create(name);
    auto* box = go->addComponent<engine::BoxCollider>();
    box->setSize(vec3(10));
    box->setTrigger(true);
    return go;
  }
  /// A kinematic body with this tag, 50 units away.
  static GameObject* mover(const char* name, const char* tag) {
    GameObject* go = GameObject::create(name);
    go->setTag(tag);
    go->transform().setPosition(vec3(0, 0, -50));
    go->addComponent<engine::BoxCollider>()->setSize(vec3(2));
    // Kinematic, so gravity and contacts leave it where the test puts it.
    go->addComponent<engine::Rigidbody>()->setKinematic(true);
    return go;
  }
  void moveTo(GameObject* go, vec3 at) {
    go->transform().setPosition(at);
    // Setting the position sets nothing off by itself; the zones react while frames run, so the
    // move is followed by a few of them.
    h.step(3);
  }

  testkit::Harness h;
  ObjectiveHandler* objectives = nullptr;
};

TEST_F(ZonesTest, AnAttackZoneShowsItsFireOnlyWhileThePlayerIsInside) {
  GameObject* fire = GameObject::create("Flak");
  fire->setActive(false);
  zone("AttackZone")->addComponent<triggerattack>()->fireset = fire;
  GameObject* other = mover("Wingman", "Enemy");
  GameObject* me = mover("Jet", "Player");
  h.step();
  // The wingman stays at the origin for the rest of the test. The fire must therefore go out when
  // the player leaves, even though another body is still inside.
  moveTo(other, vec3(0));
  EXPECT_FALSE(fire->activeSelf()) << "another aircraft sets nothing off";
  moveTo(me, vec3(1, 0, 0));
  EXPECT_TRUE(fire->activeSelf());
  moveTo(me, vec3(0, 0, 50));
  EXPECT_FALSE(fire->activeSelf());
  moveTo(me, vec3(0));
  EXPECT_TRUE(fire->activeSelf()) << "and again on the next pass";
}

TEST_F(ZonesTest, AGoalCountsOneTargetForThePlayerOnceHoweverOftenItIsEntered) {
  zone("Gate")->addComponent<successout>();
  GameObject* other = mover("Wingman", "Enemy");
  GameObject* me = mover("Jet", "Player");
  h.step();
  moveTo(other, vec3(0));
  EXPECT_EQ(objectives->Enemies, 3);
  // Three full passes in and out: the first takes Enemies from 3 to 2 and the other two must leave
  // it there.
  for (int pass = 0; pass < 3; ++pass) {
    moveTo(me, vec3(0));
    moveTo(me, vec3(0, 0, 50));
  }
  EXPECT_EQ(objectives->Enemies, 2) << "flying to and fro through one goal does not win a level";
}

TEST_F(ZonesTest, ASafeZoneGoesWhenAnAsteroidReachesIt) {
  GameObject* safe = zone("SafeZone");
  safe->addComponent<safezone>();
  // A Ref turns empty when its object is destroyed, so it can be tested after the removal, when
  // the plain pointer must no longer be used.
  const engine::Ref<GameObject> kept(safe);
  GameObject* me = mover("Jet", "Player");
  GameObject* rock = mover("Rock", "Asteroid");
  h.step();
  moveTo(me, vec3(0));
  EXPECT_TRUE(kept && kept->activeSelf()) << "the player is no asteroid";
  moveTo(rock, vec3(0));
  EXPECT_FALSE(kept) << "hidden and removed";
}

TEST_F(ZonesTest, RemainsPlayTheirFallSlowlyAndGoAfterSixSeconds) {
  GameObject* wreck = GameObject::create("Wreck");
  auto* anim = wreck->addComponent<engine::Animation>();
  anim->addClip(std::make_shared<engine::AnimationClip>("died", 2.0f, engine::WrapMode::Once));
  wreck->addComponent<DestroyObject>();
  GameObject* bare = GameObject::create("Bare");  // no animation: it still goes
  bare->addComponent<DestroyObject>();
  const engine::Ref<GameObject> a(wreck), b(bare);
  h.step();
  EXPECT_TRUE(anim->isPlaying("died"));
  // At this speed the 2 s clip would need about 6.7 s, so the wreck is removed shortly before its
  // fall has played out.
  EXPECT_FLOAT_EQ(anim->state("died")->speed, 0.3f);
  // The two waits lie on either side of the 6 s limit: about 5.8 s, when both objects must remain,
  // then about 6.2 s, when both must be gone.
  h.stepSeconds(5.8);
  EXPECT_TRUE(a && b);
  h.stepSeconds(0.4);
  EXPECT_FALSE(a);
  EXPECT_FALSE(b);
}

}  // namespace
