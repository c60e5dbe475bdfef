// Archery targets (ring scores at their boundaries, the goal, the fall), and the movers and
// small companions of the targets: the patrol's cycle, the drift, the rotators, the progress
// ring, the auto-trigger, the mesh burst, the bottle watcher and chaser.

#include <cmath>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Image.h"
#include "game/shooting/DetectTarget.h"
#include "game/shooting/ExplodeMesh.h"
#include "game/shooting/ForArcheryTarget.h"
#include "game/shooting/Gun.h"
#include "game/shooting/Movement.h"
#include "game/shooting/RightLeftAnim.h"
#include "game/shooting/Rotators.h"
#include "game/shooting/circlefill.h"
#include "game/shooting/lootbottle.h"
#include "game/shooting/moveforward.h"
#include "tests/game/shooting/TargetsFixture.h"

namespace targetstest {
namespace {

// [SECTION] Archery

TEST(ArcheryRings, ScoreByDistanceFromTheBullsEye) {
  // Each ring limit is tested from both sides with distances a hundredth apart, so a limit that
  // shifts or flips its comparison fails here. For instance 0.43 still scores 10 while 0.44
  // already scores 8, and 2.78 scores 2 while 2.79 scores nothing.
  const struct {
    float d;
    int score;
  } cases[] = {{0, 10},    {0.43f, 10}, {0.44f, 8}, {0.96f, 8}, {0.97f, 6}, {1.59f, 6},
               {1.6f, 4},  {2.26f, 4},  {2.27f, 2}, {2.78f, 2}, {2.79f, 0}, {40, 0}};
  for (const auto& c : cases) EXPECT_EQ(ForArcheryTarget::ringScore(c.d), c.score) << "d = " << c.d;
}

// Filled by makeFace inside the scene builder handed to load, so its members are empty until load
// has run.
struct Face {
  engine::Ref<engine::Rigidbody> body;
  engine::Ref<ForArcheryTarget> target;
};

// Must run while a scene is being built. The collider's half-width of 2.8 lies just past the
// outermost scoring distance of 2.78, but the tests using it call AddScoreOnHit directly and never
// shoot at it.
Face makeFace(int totalHitsToFall) {
  GameObject* go = GameObject::create("ArcheryTarget");
  go->addComponent<engine::BoxCollider>()->setSize(vec3(5.6f, 5.6f, 0.15f));
  auto* body = go->addComponent<engine::Rigidbody>();
  // The face hangs still while its body is kinematic; the fall is observed as this flag going
  // false.
  body->setKinematic(true);
  auto* t = go->addComponent<ForArcheryTarget>();
  t->archeryTargetEdge = GameObject::create("archeryTargetEdge", &go->transform());
  t->totalHitsToFall = totalHitsToFall;
  return {body, t};
}

// The three hits are spread over two faces to show that the goal belongs to the level, not to one
// target: a takes two and b takes one. Ten hits to fall keeps both faces hanging throughout.
TEST_F(TargetsTest, TheThirdCountedHitInOrOutsideTheRingsCompletesTheGoalAndEndsSlowMotion) {
  engine::Settings::setInt("CurrentLevel", 1);
  ModeWiseLvlSelection::currentMode = 8;
  Face a, b;
  load(
      [&] {
        a = makeFace(10);
        b = makeFace(10);
      },
      0);
  // Set after load, so that the return to 1 further down can only come from the hits. After the
  // second hit it must still read 0.3.
  engine::Time::setTimeScale(0.3f);
  a.target->AddScoreOnHit(2.79f);  // outside the rings: no score, but it counts
  EXPECT_EQ(a.target->achivedScore, 0);
  // Passes when the label is inactive or when its text is empty, since either way no score is
  // shown for a miss.
  EXPECT_FALSE(dialogs->archerTargetHitScore->gameObject().activeSelf() &&
               !dialogs->archerTargetHitScore->text.empty());
  b.target->AddScoreOnHit(1.0f);
  EXPECT_EQ(b.target->achivedScore, 6);
  EXPECT_EQ(dialogs->archerTargetHitScore->text, "6");
  EXPECT_EQ(sounds->archerSoundObj->clip, sounds->six_Points);
  EXPECT_TRUE(sounds->archerSoundObj->isPlaying());
  EXPECT_FALSE(levels->archerObjectiveAchived);
  EXPECT_EQ(engine::Time::timeScale(), 0.3f);
  a.target->AddScoreOnHit(0.2f);
  // The level's counter adds up both faces, miss included: 2.79 on a, 1.0 on b, 0.2 on a make 3,
  // while a's own hitCount is 2.
  EXPECT_EQ(levels->countArcherTargetHit, 3);
  EXPECT_EQ(a.target->hitCount, 2);
  EXPECT_EQ(dialogs->archerTargetCountText->text, "3") << "the level's hits, beside its goal";
  EXPECT_TRUE(levels->archerObjectiveAchived);
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_EQ(objectives->Progress, 1) << "the level is completed";
}

// With three hits to fall, the second hit starts the one-second delay and the third is not needed.
TEST_F(TargetsTest, ATargetFallsOneSecondAfterItsHitBeforeLast) {
  engine::Settings::setInt("CurrentLevel", 1);
  Face f;
  load([&] { f = makeFace(3); });
  levels->hitArcherTargetLvlWise = {99};
  f.target->AddScoreOnHit(0.5f);
  // Waits longer than the one-second delay, so a fall wrongly started by the first hit would
  // already show.
  h->stepSeconds(1.5);
  EXPECT_TRUE(f.body->isKinematic()) << "one hit is not enough";
  f.target->AddScoreOnHit(0.5f);
  // 0.9 s and then 0.2 s more bracket the delay: still hanging at 0.9 s, released by 1.1 s.
  h->stepSeconds(0.9);
  EXPECT_TRUE(f.body->isKinematic());
  h->stepSeconds(0.2);
  EXPECT_FALSE(f.body->isKinematic()) << "1 s after the second of three hits";
}

// The source is first left looping at low volume, the state a previous sound could leave behind,
// to show that the call resets both.
TEST_F(TargetsTest, AScoreCallPlaysOnceAndStopsALoopingSource) {
  load();
  engine::AudioSource* s = sounds->archerSoundObj.get();
  s->clip = clip("hum");
  s->loop = true;
  s->volume = 0.2f;
  s->play();
  sounds->PlayTargetHitPoints(sounds->ten_Points);
  EXPECT_FALSE(s->loop);
  EXPECT_EQ(s->volume, 1.0f);
  EXPECT_EQ(s->clip, sounds->ten_Points);
  // Longer than the 0.2 s clip, so a source still looping would be heard playing here.
  h->stepSeconds(0.5);
  EXPECT_FALSE(s->isPlaying()) << "the 0.2 s call has ended, not started again";
}

// [SECTION] Movers

TEST_F(TargetsTest, ThePatrolGoesRightFourSecondsLeftSixAndEndsEachCycleFurtherLeft) {
  // The expected positions follow from one unit per second: 4 s right reaches 4, then 6 s left
  // ends at -2. The second cycle starts from there, peaks at only 2 and ends at -4, so the
  // furthest point right stays the one from the first cycle.
  RightLeftAnim* patrol = nullptr;
  load([&] { patrol = GameObject::create("Mover")->addComponent<RightLeftAnim>(); });
  engine::Transform& t = patrol->transform();
  float furthestRight = 0, whenRight = 0;
  for (int frame = 0; frame < 60 * 20; ++frame) {
    h->step();
    if (t.position().x > furthestRight) {
      furthestRight = t.position().x;
      // The frame has already been stepped, so its end time is frame + 1 sixtieths of a second.
      whenRight = static_cast<float>(frame + 1) / 60;
    }
    if (frame + 1 == 60 * 10) {
      EXPECT_NEAR(t.position().x, -2.0f, 0.06f) << "after one cycle";
    }
  }
  EXPECT_NEAR(furthestRight, 4.0f, 0.06f);
  EXPECT_NEAR(whenRight, 4.0f, 0.05f);
  EXPECT_NEAR(t.position().x, -4.0f, 0.1f) << "after two cycles";
  EXPECT_EQ(patrol->move, 0);
}

// Half a unit per second for 30 s gives 15 along z. That is three times the length of the 10 s
// left-right cycle, so a turn would have had time to show.
TEST_F(TargetsTest, APatrolGoingForwardNeverTurns) {
  RightLeftAnim* patrol = nullptr;
  load([&] {
    patrol = GameObject::create("Mover")->addComponent<RightLeftAnim>();
    patrol->move = 2;
    patrol->speed = 0.5f;
  });
  h->stepSeconds(30);
  EXPECT_EQ(patrol->move, 2);
  EXPECT_NEAR(patrol->transform().position().z, 15.0f, 0.05f);
  EXPECT_NEAR(patrol->transform().position().x, 0.0f, 1e-4f);
}

TEST_F(TargetsTest, TheDriftAndTheRotatorsTurnAndMoveByTheirUnits) {
  Movement* drift = nullptr;
  RotateOnY* perFrame = nullptr;
  ObjectRotaion* perSecond = nullptr;
  Rotator* perStep = nullptr;
  Rotator* idle = nullptr;
  load([&] {
    drift = GameObject::create("Drift")->addComponent<Movement>();
    drift->movementVector = vec3(1, 0, -2);
    perFrame = GameObject::create("RotateOnY")->addComponent<RotateOnY>();
    perSecond = GameObject::create("ObjectRotaion")->addComponent<ObjectRotaion>();
    perStep = GameObject::create("Rotator")->addComponent<Rotator>();
    perStep->rotate = true;
    idle = GameObject::create("Idle")->addComponent<Rotator>();
  });
  // Starting values are read after load, so that any motion during loading does not count towards
  // the differences below.
  const vec3 from = drift->transform().position();
  const float y1 = perFrame->transform().eulerAngles().y, y2 = perSecond->transform().eulerAngles().y,
              z3 = perStep->transform().eulerAngles().z;
  // The units tell apart the three clocks: 6 frames of 5 degrees make 30, 0.1 s at 50 degrees a
  // second makes 5, and 5 physics steps of 2 degrees make 10. A rotator moved to the wrong clock
  // misses its number.
  h->step(6);  // 0.1 s: 6 frames, 5 physics steps
  EXPECT_NEAR(glm::distance(drift->transform().position() - from, vec3(0.1f, 0, -0.2f)), 0, 1e-4f);
  EXPECT_NEAR(perFrame->transform().eulerAngles().y - y1, 30, 1e-3) << "5 degrees a frame";
  EXPECT_NEAR(perSecond->transform().eulerAngles().y - y2, 5, 1e-3) << "50 degrees a second";
  EXPECT_NEAR(perStep->transform().eulerAngles().z - z3, 10, 1e-3) << "2 degrees a physics step";
  EXPECT_NEAR(idle->transform().eulerAngles().z, 0, 1e-4) << "only while rotate";
}

TEST_F(TargetsTest, TheProgressRingFillsInTenSecondsAndSaysDone) {
  circlefill* ring = nullptr;
  load([&] {
    GameObject* go = GameObject::create("Ring");
    ring = go->addComponent<circlefill>();
    ring->img = go->addComponent<engine::Image>();
    // Starts empty, so that the text after 5 s measures half of a full run.
    ring->img->setFillAmount(0);
    ring->loadingtext = GameObject::create("Text")->addComponent<engine::Text>();
  });
  h->stepSeconds(5);
  EXPECT_EQ(ring->loadingtext->text, "50%");
  // Brings the total to 9.8 s, where the text must not yet say done; the next 0.15 s ends at 9.95
  // s, where it must.
  h->stepSeconds(4.8);
  EXPECT_NE(ring->loadingtext->text, "Done!");
  h->stepSeconds(0.15);
  EXPECT_EQ(ring->loadingtext->text, "Done!");
}

// [SECTION] Companions

TEST_F(TargetsTest, TheAutoTriggerFiresOnlyAtGlass) {
  // The same object plays the wall and then the bottle, so the tag is the only thing that differs
  // between holding fire and firing.
  Gun* gun = nullptr;
  GameObject* wall = nullptr;
  load([&] {
    gun = GameObject::create("Gun")->addComponent<Gun>();
    gun->gameObject().addComponent<DetectTarget>();
    wall = GameObject::create("Wall");
    wall->transform().setPosition(vec3(0, 0, 50));
    wall->addComponent<engine::BoxCollider>()->setSize(vec3(2, 2, 0.2f));
  });
  // Ten frames without a shot, against three for the tagged object, rule out a trigger that is
  // merely slow.
  h->step(10);
  EXPECT_EQ(gun->AmmoIn, 1) << "a wall is no reason to fire";
  wall->setTag("BreakableGlass");
  h->step(3);
  EXPECT_EQ(gun->AmmoIn, 0) << "a bottle straight ahead is";
}

TEST_F(TargetsTest, TheMeshBurstMakesOneFlyingTriangleForEachAndRemovesTheSource) {
  // A Ref tests false once its object is destroyed, which is how the removal of the crate is
  // checked.
  engine::Ref<GameObject> source;
  load([&] {
    GameObject* go = GameObject::create("Crate");
    go->transform().setPosition(vec3(0, 5, 0));
    // A box has two triangles on each of six faces, hence Tri0 to Tri11 and no Tri12.
    go->addComponent<engine::MeshRenderer>(engine::Mesh::box(vec3(1)), nullptr);
    go->addComponent<ExplodeMesh>();
    source = go;
  });
  source->getComponent<ExplodeMesh>()->DivideMesh();
  h->step(10);
  EXPECT_FALSE(source);
  for (int i = 0; i < 12; ++i) {
    GameObject* tri = GameObject::find("Tri" + std::to_string(i));
    ASSERT_NE(tri, nullptr) << i;
    const auto* r = tri->getComponent<engine::MeshRenderer>();
    // The second triple is the first wound backwards, so that the flying piece shows from either
    // side when back faces are culled.
    EXPECT_EQ(r->mesh->indices, (std::vector<std::uint32_t>{0, 1, 2, 2, 1, 0}));
    // Without gravity the speed checked next has to come from the burst and not from falling.
    EXPECT_FALSE(tri->getComponent<engine::Rigidbody>()->useGravity());
    EXPECT_GT(glm::length(tri->getComponent<engine::Rigidbody>()->velocity()), 0.1f) << "blown away";
  }
  EXPECT_EQ(GameObject::find("Tri12"), nullptr);
}

TEST_F(TargetsTest, TheWatcherLooksAtTheFirstBottleWhileTargetsRemainAndTheChaserClosesInPerFrame) {
  lootbottle* watcher = nullptr;
  moveforward* chaser = nullptr;
  load([&] {
    GameObject* bottle = GameObject::create("Bottle");
    bottle->setTag("BreakableGlass");
    bottle->transform().setPosition(vec3(10, 0, 0));
    watcher = GameObject::create("Watcher")->addComponent<lootbottle>();
    chaser = GameObject::create("Chaser")->addComponent<moveforward>();
    chaser->speed = 0.1f;
  });
  const float x = chaser->transform().position().x;
  h->step(10);
  EXPECT_NEAR(glm::dot(watcher->transform().forward(), vec3(1, 0, 0)), 1, 1e-4);
  EXPECT_NEAR(chaser->transform().position().x - x, 1.0f, 1e-4f) << "0.1 a frame, whatever the frame time";
  // The watcher is turned back to +z by hand once no targets are left. If it were still tracking,
  // three frames would bring it round to the bottle at +x again.
  objectives->Enemies = 0;
  watcher->transform().setEulerAngles(vec3(0));
  h->step(3);
  EXPECT_NEAR(glm::dot(watcher->transform().forward(), vec3(0, 0, 1)), 1, 1e-4) << "no targets left: it rests";
}

}  // namespace
}  // namespace targetstest
