// The bystander: her walk between the path markers, the clapping when a bottle breaks and the
// walk on from where she stood, her death and the failure two seconds later, and what a dead
// bystander ignores; the scene's sounds: the loops started with the level and the praise.

#include "engine/anim/Animator.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/shooting/GirlAnimations.h"
#include "tests/game/shooting/TargetsFixture.h"

namespace targetstest {
namespace {

// Builds a small stage of two trigger markers and a girl between them, then drives her by stepping
// the harness clock or by calling her methods directly. Walk keeps references to the three objects
// and forwards * and -> to the girl, so the tests read her fields through it. makeWalk has to run
// inside load(), which puts the objects into the level under test. Position, yaw, animation state
// and the move value are then compared after fixed times. The sound source and the failure screen
// come from the fixture, and the last test uses only those sounds, without the girl.
struct Walk {
  engine::Ref<GirlAnimations> girl;
  engine::Ref<GameObject> path01, path02;
  GirlAnimations& operator*() const { return *girl.get(); }
  GirlAnimations* operator->() const { return girl.get(); }
};

GameObject* marker(const char* tag, float x) {
  GameObject* go = GameObject::create(tag);
  go->setTag(tag);
  go->setLayer(2);
  go->transform().setPosition(vec3(x, 0, 0));
  auto* box = go->addComponent<engine::BoxCollider>();
  box->setTrigger(true);
  box->setSize(vec3(0.4f, 2.2f, 3));
  box->setCenter(vec3(0, 1.1f, 0));
  return go;
}

// She starts at x = -1.5 between path02 (x = -3) and path01 (x = 3).
Walk makeWalk() {
  Walk w;
  w.path02 = marker("path02", -3);
  w.path01 = marker("path01", 3);
  GameObject* go = GameObject::create("Girl");
  go->transform().setPosition(vec3(-1.5f, 0, 0));
  auto* capsule = go->addComponent<engine::CapsuleCollider>();
  capsule->setCenter(vec3(0, 0.95f, 0));
  capsule->setRadius(0.28f);
  capsule->setHeight(1.95f);
  auto* body = go->addComponent<engine::Rigidbody>();
  // A kinematic body is moved by its script and not by forces. The death test checks that this and
  // the frozen rotation are both undone.
  body->setKinematic(true);
  body->setFrozenRotation(engine::AxisMask::XYZ);
  auto* anim = go->addComponent<engine::Animator>();
  // These names are what state() returns, so the expectations in the tests depend on their
  // spelling.
  for (const char* state : {"step_right", "step_left", "clapping", "death"}) anim->addState(state, 1, true);
  w.girl = go->addComponent<GirlAnimations>();
  w.girl->WaypointsAry = {w.path01, w.path02};
  return w;
}

/// Her local yaw in -180..180.
float yaw(const GirlAnimations& g) {
  const float y = g.transform().localEulerAngles().y;
  // A turn to the left reads as 270 and becomes 270 - 360 = -90, which can be compared directly.
  return y > 180 ? y - 360 : y;
}
// Without an animator the result is empty, so a check fails with a readable message instead of
// following a null reference.
std::string state(const GirlAnimations& g) { return g.anim ? g.anim->currentStateName() : ""; }

TEST_F(TargetsTest, SheWalksToAndFroBetweenHerMarkers) {
  Walk w;
  load([&] { w = makeWalk(); });
  h->stepSeconds(1);
  EXPECT_NEAR(w->transform().position().x, -1.0f, 0.05f) << "0.5 units a second";
  EXPECT_NEAR(yaw(*w), 90, 1e-3);
  EXPECT_EQ(state(*w), "step_right");
  EXPECT_EQ(w->move, 1);
  // From x = -1 to the contact at 2.52 she needs 3.52 / 0.5 = about 7 s, so 8 s is enough. The way
  // back to -2.52 takes about 10 s of the 14 allowed below.
  ASSERT_TRUE(h->stepUntil([&] { return w->move == 0; }, 8)) << "path01 turns her";
  EXPECT_NEAR(yaw(*w), -90, 1e-3) << "to walk left";
  EXPECT_EQ(state(*w), "step_left");
  EXPECT_GT(w->transform().position().x, 2.2f);
  ASSERT_TRUE(h->stepUntil([&] { return w->move == 1; }, 14)) << "path02 turns her back";
  EXPECT_NEAR(yaw(*w), 90, 1e-3);
  EXPECT_LT(w->transform().position().x, -2.2f);
  // Four seconds add 2 units: from about -2.52 to -0.52.
  h->stepSeconds(4);
  EXPECT_GT(w->transform().position().x, -1.0f) << "and on she walks";
}

TEST_F(TargetsTest, AMarkerTurnsHerAndSetsTheWalkOnlyFromTheOtherOne) {
  // A marker sets the yaw in each case, but the last row shows that clapping keeps its move value,
  // so touching a marker does not cut the clap short.
  const struct {
    int move;
    const char* tag;
    float yaw;
    int after;
  } cases[] = {{0, "path01", -90, 0}, {1, "path01", -90, 0}, {0, "path02", 90, 1}, {1, "path02", 90, 1},
               {GirlAnimations::kClapping, "path01", -90, GirlAnimations::kClapping}};
  Walk w;
  load([&] { w = makeWalk(); });
  for (const auto& c : cases) {
    w->move = c.move;
    GameObject* m = std::string(c.tag) == "path01" ? w.path01.get() : w.path02.get();
    // The handler is called directly and no frame passes between the cases, so her own walking
    // cannot disturb the values.
    w->onTriggerEnter(*m->getComponent<engine::BoxCollider>());
    EXPECT_EQ(w->move, c.after) << c.tag << " with move " << c.move;
    EXPECT_NEAR(yaw(*w), c.yaw, 1e-3) << c.tag << " with move " << c.move;
  }
}

TEST_F(TargetsTest, SheClapsForThreeSecondsThenWalksOnFromWhereSheStood) {
  Walk w;
  load([&] { w = makeWalk(); });
  h->stepSeconds(1);
  w->ClappingAnim();
  const vec3 stood = w->transform().position();
  EXPECT_EQ(w->move, GirlAnimations::kClapping);
  EXPECT_EQ(state(*w), "clapping");
  EXPECT_EQ(sounds->MyAudioSource->oneShotCount(), 1u);
  EXPECT_EQ(sounds->MyAudioSource->clip, sounds->clapSound);
  h->stepSeconds(2.9);
  EXPECT_EQ(w->move, GirlAnimations::kClapping);
  EXPECT_LT(glm::distance(w->transform().position(), stood), 1e-5f) << "she stands while she claps";
  h->stepSeconds(0.2);
  // She walked right with move 1 before the clap, yet goes on with move 0 and the left step. Her
  // yaw is untouched, so she still advances towards positive x.
  EXPECT_EQ(w->move, 0);
  EXPECT_EQ(state(*w), "step_left");
  h->stepSeconds(1);
  // 4.1 s have passed since the clap began, 3 of them standing: 1.1 s * 0.5 = 0.55.
  EXPECT_NEAR(w->transform().position().x - stood.x, 0.55f, 0.02f) << "on the way she faces, from 3 s on";
}

TEST_F(TargetsTest, ASecondClapDoesNotPutOffTheEndOfTheFirst) {
  Walk w;
  load([&] { w = makeWalk(); });
  w->ClappingAnim();
  h->stepSeconds(2);
  w->ClappingAnim();
  // This is 3.1 s after the first clap. Had the second one restarted the wait, she would clap
  // until 5 s.
  h->stepSeconds(1.1);
  EXPECT_EQ(w->move, 0) << "3 s after the first clap";
}

TEST_F(TargetsTest, HerDeathFailsTheLevelTwoSecondsLaterAndLeavesHerDeafToClapsAndShots) {
  Walk w;
  load([&] { w = makeWalk(); });
  h->stepSeconds(0.5);
  w->DeathAnim();
  auto* body = w->getComponent<engine::Rigidbody>();
  EXPECT_EQ(sounds->MyAudioSource->clip, sounds->GirlKilled);
  EXPECT_EQ(state(*w), "death");
  EXPECT_FALSE(body->isKinematic());
  EXPECT_EQ(body->frozenRotation(), engine::AxisMask::None);
  EXPECT_EQ(w->getComponent<engine::CapsuleCollider>()->direction(), 2);
  // A quaternion and its negative are the same rotation, hence the absolute value of the dot
  // product.
  EXPECT_GT(std::abs(glm::dot(w->transform().localRotation(), engine::eulerToQuat(vec3(-22, 180, 0)))), 0.99999f);
  EXPECT_EQ(w->move, GirlAnimations::kDead);
  EXPECT_FALSE(w.path01->activeSelf());
  EXPECT_FALSE(w.path02->activeSelf());
  EXPECT_TRUE(testkit::Harness::logged("Value of Move 3"));

  h->stepSeconds(0.7);
  EXPECT_EQ(body->frozenRotation(), engine::AxisMask::None);
  h->stepSeconds(0.2);
  EXPECT_EQ(body->frozenRotation(), engine::AxisMask::XYZ) << "0.8 s after the hit";

  // A bottle breaking and another shot after her death change nothing.
  w->ClappingAnim();
  w->DeathAnim();
  EXPECT_EQ(w->move, GirlAnimations::kDead);
  EXPECT_EQ(sounds->MyAudioSource->clip, sounds->GirlKilled) << "no clap";
  EXPECT_EQ(sounds->MyAudioSource->oneShotCount(), 0u) << "no second cry (the first is over)";
  // The clock reaches 1.85 s here and 2.05 s after the next step, counted from the first hit. A
  // wait restarted by the second call at 0.9 s would end only at 2.9 s.
  h->stepSeconds(0.95);
  EXPECT_FALSE(failed->activeSelf());
  h->stepSeconds(0.2);
  EXPECT_TRUE(failed->activeSelf()) << "2 s after her death";
  // The single log line shows that the second DeathAnim stopped before reaching the log.
  EXPECT_EQ(testkit::Harness::loggedCount("Value of Move"), 1);
}

TEST_F(TargetsTest, WithoutTheSoundComponentSheStillClapsAndDies) {
  Walk w;
  load([&] { w = makeWalk(); });
  // The sounds are removed only after the level has loaded, so the girl has to cope with an
  // instance that has gone away.
  engine::destroyNow(&sounds->gameObject());
  h->step();
  ASSERT_FALSE(SoundsBottleShooting::instance);
  w->ClappingAnim();
  EXPECT_EQ(w->move, GirlAnimations::kClapping);
  w->DeathAnim();
  h->stepSeconds(2.1);
  EXPECT_TRUE(failed->activeSelf());
}

TEST_F(TargetsTest, TheLevelStartsTheBreathAndWindLoopsAndABrokenBottleBringsPraise) {
  engine::AudioSource *player = nullptr, *wind = nullptr;
  load([&] {
    player = GameObject::create("Player")->addComponent<engine::AudioSource>();
    wind = GameObject::create("WindAudio")->addComponent<engine::AudioSource>();
  });
  sounds->BreathSound = clip("breath");
  sounds->WindSound = clip("wind");
  // The sound component is given the objects that carry the sources, not the sources themselves.
  sounds->CanvasAudioSource = &wind->gameObject();
  sounds->ShootingPlayer = &player->gameObject();
  sounds->PlayWindSound();
  sounds->ApplySoundClipOnPlayer();
  EXPECT_TRUE(testkit::Harness::logged("Wind Audio Should Play"));
  for (const engine::AudioSource* s : {wind, player}) {
    EXPECT_TRUE(s->isPlaying());
    EXPECT_TRUE(s->loop);
  }
  EXPECT_EQ(wind->clip, sounds->WindSound);
  EXPECT_EQ(player->clip, sounds->BreathSound);
  sounds->PlayPlayerBreathSound();
  EXPECT_TRUE(testkit::Harness::logged("Breath Audio Should Play"));

  sounds->AppreciataSound();
  EXPECT_TRUE(praiseSource->isPlaying());
  EXPECT_FALSE(praiseSource->loop);
  EXPECT_EQ(praiseSource->clip, sounds->appreciationSond);
  // With no clips to pick from, the call must log and return instead of indexing an empty list.
  sounds->AppreciationSoundAry.clear();
  sounds->AppreciataSound();
  EXPECT_TRUE(testkit::Harness::logged("AppreciationSoundAry is empty"));
}

}  // namespace
}  // namespace targetstest
