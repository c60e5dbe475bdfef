// Creatures, vehicles, spawners and the flight mode's enemy deaths: the kill and its score,
// the dead body, damage after death, the route's end, the spawn caps.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/ObjectiveHandler.h"
#include "game/gameplay/ScoreManager.h"
#include "game/shooting/DamageManager1.h"
#include "game/shooting/Enemy.h"
#include "game/shooting/EnemyDead.h"
#include "game/shooting/EnemySpawner.h"
#include "game/shooting/EnemySpawner1.h"
#include "game/shooting/MySimpleWpSystem.h"
#include "game/shooting/PlayerManager.h"
#include "game/shooting/Spawner.h"
#include "game/shooting/Spawner1.h"
#include "kits/aircombat/DamageManager.h"
#include "tests/testkit/Harness.h"

using engine::GameObject;
using engine::vec3;

namespace {

// Starts from an empty scene, in which each test creates just the objects it needs, steps the
// harness so that the components start, and then calls them or lets time pass. The helpers
// creature(), road() and animal() build a creature with its dead bodies, a vehicle with its route
// and a template to spawn. Results are read from component fields and by looking objects up by
// name or tag, so names and tags left over in the scene would change the outcome. Waiting times
// are mostly chosen just before and just after the moment at which something should happen.
struct EnemiesTest : ::testing::Test {
  EnemiesTest() {
    h.addScene("s", [](engine::Scene&) {});
    h.load("s");
    h.step();
  }

  /// A creature with a named leg, its damage keeper, and dead bodies "BodyShot" and "HeadShot".
  DamageManager1* creature(int hp = 10, int bodies = 3) {
    GameObject* go = GameObject::create("Deer");
    go->transform().setPosition(vec3(4, 0, 9));
    GameObject* leg = GameObject::create("Leg", &go->transform());
    // The live leg is tilted by 30 while the leg in the dead body's template is not, so finding 30
    // on the dead body proves that the pose was copied.
    leg->transform().setLocalEulerAngles(vec3(30, 0, 0));
    auto* d = go->addComponent<DamageManager1>();
    d->hp = hp;
    // The position in this list is the suffix given to ApplyDamage: 0 for the body and 2 for the
    // head. The entry between them makes a wrong index show up as a wrong name. The list has three
    // names, so bodies must not exceed 3.
    const char* names[] = {"BodyShot", "Unused", "HeadShot"};
    for (int i = 0; i < bodies; ++i)
      d->deadbody.push_back(engine::Template::make(names[i], [](GameObject& root) {
        GameObject::create("Leg", &root.transform());
      }));
    return d;
  }

  ScoreManager* scores() { return GameObject::create("Score")->addComponent<ScoreManager>(); }

  testkit::Harness h;
};

TEST_F(EnemiesTest, AHeadShotScoresFiveTimesABodyShotAndLeavesItsOwnDeadBody) {
  struct Case {
    int suffix;
    int points;
    const char* body;
  };
  for (const Case c : {Case{2, 50, "HeadShot"}, Case{0, 10, "BodyShot"}}) {
    SCOPED_TRACE(c.body);
    ScoreManager* score = scores();
    DamageManager1* deer = creature();
    // The reference turns false once the object is destroyed, where a plain pointer would be left
    // dangling.
    engine::Ref<GameObject> self = &deer->gameObject();
    h.step();
    // Both damages reach the 10 hit points, so one call kills. The third argument is the distance
    // of the shot, and the last one picks both the factor of the score and the dead body.
    deer->ApplyDamage(c.suffix == 2 ? 30 : 10, vec3(0, 0, 3000), 5.0f, c.suffix);
    EXPECT_EQ(score->Score, c.points);  // closer than 10 units: no distance bonus
    GameObject* body = GameObject::find(c.body);
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->transform().position(), vec3(4, 0, 9));
    EXPECT_NEAR(body->transform().find("Leg")->localEulerAngles().x, 30, 1e-3) << "posed like the creature";
    EXPECT_FALSE(self->activeSelf()) << "hidden at once";
    h.stepSeconds(1.1);
    EXPECT_FALSE(self) << "removed after 1 s";
    EXPECT_NE(GameObject::find(c.body), nullptr);
    // Together with the 1.1 s above this makes 5.1 s, just past the life of the dead body.
    h.stepSeconds(4.0);
    EXPECT_EQ(GameObject::find(c.body), nullptr) << "the dead body goes after 5 s";
    // The score object goes at the end of each round, so that the next round counts from zero on
    // an object of its own.
    engine::destroyNow(&score->gameObject());
  }
}

TEST_F(EnemiesTest, DamageAfterDeathChangesNothingAndAnEmptyBodyListScoresOnce) {
  ScoreManager* score = scores();
  DamageManager1* deer = creature(10, 0);
  engine::Ref<GameObject> self = &deer->gameObject();
  h.step();
  deer->ApplyDamage(10, vec3(0.0f), 5.0f, 0);
  EXPECT_EQ(score->Score, 10);
  // One further hit names a body part and one does not, so both ways of dealing damage are tried
  // on the dead creature. The hit points stay at 0 instead of falling to -30 and below.
  deer->ApplyDamage(30, vec3(0.0f), 5.0f, 2);
  deer->ApplyDamage(30, vec3(0.0f), 5.0f);
  EXPECT_EQ(deer->hp, 0);
  h.step(10);
  EXPECT_EQ(score->Score, 10) << "scored once, not again every frame";
  EXPECT_FALSE(self->activeSelf());
  h.stepSeconds(1.1);
  EXPECT_FALSE(self);
}

TEST_F(EnemiesTest, DamageWithoutABodyPartKillsInTheNextFrame) {
  ScoreManager* score = scores();
  DamageManager1* deer = creature(10, 1);
  h.step();
  deer->ApplyDamage(25, vec3(0.0f), 250.0f);
  // Without a suffix the call only lowers the hit points, 10 - 25 = -15. The death and its score
  // follow in the next frame's update.
  EXPECT_EQ(score->Score, 0);
  EXPECT_EQ(deer->hp, -15);
  h.step();
  // The distance of 250 gives 250 / 10 = 25, to which 1 is added before the 10 points and the body
  // factor 1 apply. At 5 units the division drops to 0, which leaves the plain 10 points of the
  // tests above.
  EXPECT_EQ(score->Score, (25 + 1) * 10 * 1);  // the distance of the shot counts
  EXPECT_NE(GameObject::find("BodyShot"), nullptr);
}

TEST_F(EnemiesTest, AWanderingCreatureRunsOnTheGroundAndTurnsTowardsItsGoal) {
  GameObject* floor = GameObject::create("Floor");
  floor->addComponent<engine::BoxCollider>()->setSize(vec3(400, 1, 400));
  // The box is 1 high, so its top lies at y = 0. The creature's capsule has its foot at its origin
  // and starts 0.05 above that.
  floor->transform().setPosition(vec3(0, -0.5f, 0));
  GameObject* go = GameObject::create("Boar");
  go->transform().setPosition(vec3(0, 0.05f, 0));
  auto* cc = go->addComponent<engine::CharacterController>();
  cc->setCenter(vec3(0, 0.6f, 0));
  cc->setRadius(0.4f);
  cc->setHeight(1.2f);
  auto* e = go->addComponent<Enemy>();
  // The component runs for two frames first, so that nothing it sets on starting can overwrite the
  // state and goal given below.
  h.step(2);
  e->state = 0;
  e->timethink = 600;  // keep this decision
  e->targetPosition = vec3(50, 0, 0);
  h.stepSeconds(3);
  EXPECT_TRUE(e->isGrounded);
  EXPECT_GT(go->transform().position().x, 4.0f) << "ran towards the goal";
  EXPECT_NEAR(go->transform().position().y, 0.0f, 0.15f);
  EXPECT_GT(go->transform().forward().x, 0.95f) << "faces its goal";
  // The goal is still far away, so it is the state alone that makes the creature stand.
  e->state = 1;
  const vec3 stood = go->transform().position();
  h.stepSeconds(1);
  EXPECT_LT(glm::distance(go->transform().position(), stood), 0.05f) << "idle stands";
}

// [SECTION] Vehicles

struct Route {
  GameObject* vehicle;
  MySimpleWpSystem* driver;
};

// Builds a truck at the origin and a parent whose children are the waypoints in route order. The
// flags callback runs after the default speeds are set and before the first frame, so it can
// override them and the component starts with the final values.
Route road(const std::vector<vec3>& points, const std::function<void(MySimpleWpSystem&)>& flags) {
  GameObject* parent = GameObject::create("Waypoints");
  for (std::size_t i = 0; i < points.size(); ++i)
    GameObject::create("wp" + std::to_string(i), &parent->transform())->transform().setPosition(points[i]);
  GameObject* truck = GameObject::create("Truck");
  auto* d = truck->addComponent<MySimpleWpSystem>();
  d->waypointsParentObj = parent;
  d->speed = 8;
  d->turnSpeed = 3;
  flags(*d);
  return {truck, d};
}

TEST_F(EnemiesTest, AVehicleStopsLoopsOrRestartsAtTheEndOfItsRoute) {
  const std::vector<vec3> line{{0, 0, 20}, {0, 0, 40}};
  Route stop = road(line, [](MySimpleWpSystem& d) { d.stopAtDestinPoint = true; });
  // The end is 40 units away, which takes 5 s at speed 8, so 8 s leave time to arrive and stop.
  h.stepSeconds(8);
  EXPECT_FALSE(stop.driver->isMoving);
  EXPECT_LT(glm::distance(stop.vehicle->transform().position(), line[1]), stop.driver->accuracy);

  Route loop = road(line, [](MySimpleWpSystem&) {});
  h.step();
  EXPECT_TRUE(loop.driver->loopedWaypoints) << "no flag at all: it loops";
  bool backToFirst = false;
  // The harness runs 60 frames a second, so this watches 12 s frame by frame.
  for (int i = 0; i < 60 * 12; ++i) {
    h.step();
    // The index is 0 at the start as well. Only a position beyond z = 30 shows that the truck has
    // been near the last waypoint at 40 and is now sent back to the one at 20.
    if (loop.driver->currentWayPoint == 0 && loop.vehicle->transform().position().z > 30) backToFirst = true;
  }
  EXPECT_TRUE(backToFirst);
  EXPECT_TRUE(loop.driver->isMoving);

  Route reset = road(line, [](MySimpleWpSystem& d) { d.resetToInitialPosition = true; });
  ASSERT_TRUE(h.stepUntil([&] { return !reset.vehicle->activeSelf(); }, 10)) << "vanishes at the end";
  // Still hidden after 0.9 s and back within another 0.3 s: the pause is checked to lie between
  // 0.9 and 1.2 s.
  h.stepSeconds(0.9);
  EXPECT_FALSE(reset.vehicle->activeSelf());
  ASSERT_TRUE(h.stepUntil([&] { return reset.vehicle->activeSelf(); }, 0.3));
  // The restart is at z = 20 and not at the origin, where road() created the truck.
  EXPECT_LT(glm::distance(reset.vehicle->transform().position(), line[0]), 0.5f) << "starts again at the first waypoint";
  EXPECT_TRUE(reset.driver->resetToInitialPosition);
}

TEST_F(EnemiesTest, TurnRateFollowsSpeedAndTyresSpinEachStep) {
  Route r = road({{0, 0, 20}, {0, 0, 40}}, [](MySimpleWpSystem& d) {
    d.autoSetTurnSpeed = true;
    d.speed = 10;
    d.hasTires = true;
  });
  GameObject* tyre = GameObject::create("Tyre", &r.vehicle->transform());
  r.driver->tyre1 = tyre;
  h.step();
  // A speed of 10 gives a turn rate of 2, replacing the 3 that road() had set.
  EXPECT_FLOAT_EQ(r.driver->turnSpeed, 2);
  const engine::quat before = tyre->transform().localRotation();
  const double from = engine::Engine::current().clock().fixedTime;
  h.step(3);
  // Three frames are 0.05 s, which can hold two or three fixed steps of 0.02 s. The number is
  // therefore taken from the clock, and rounding removes the floating-point error of the division.
  const int steps = static_cast<int>(std::lround((engine::Engine::current().clock().fixedTime - from) / 0.02));
  EXPECT_GT(steps, 0);
  const engine::quat want = before * engine::angleAxis(10.0f * static_cast<float>(steps), vec3(1, 0, 0));
  EXPECT_NEAR(std::abs(glm::dot(tyre->transform().localRotation(), want)), 1.0f, 1e-4f);
}

TEST_F(EnemiesTest, ARouteWithoutWaypointsIsLoggedAndStandsStill) {
  Route none = road({}, [](MySimpleWpSystem&) {});
  Route one = road({{0, 0, 10}}, [](MySimpleWpSystem&) {});
  h.stepSeconds(4);
  EXPECT_TRUE(testkit::Harness::logged("MySimpleWpSystem Truck: no waypoints"));
  EXPECT_EQ(none.vehicle->transform().position(), vec3(0.0f));
  EXPECT_LT(glm::distance(one.vehicle->transform().position(), vec3(0, 0, 10)), one.driver->accuracy);
  // The route with two points loops when no flag is set, but with a single point the truck stops
  // once it has arrived.
  EXPECT_FALSE(one.driver->isMoving);
}

// [SECTION] Spawners

engine::TemplateRef animal(const std::string& tag = "Enemy") {
  auto t = engine::Template::make("Animal", [](GameObject&) {});
  // The tag belongs to the template. Spawner and Spawner1 leave it on their copies, which is how
  // the tests below find them.
  t->setTag(tag);
  return t;
}

TEST_F(EnemiesTest, EnemySpawnerNeverLetsMoreThanItsCountExist) {
  for (int i = 0; i < 3; ++i) GameObject::create("Existing")->setTag("Enemy");
  auto* s = GameObject::create("Spawner")->addComponent<EnemySpawner>();
  // The templates are untagged, yet the copies are counted as "Enemy" below, so the spawner has to
  // tag them itself. It also has to count the three that already exist: 3 + 7 = 10.
  s->Objectman = {animal("Untagged"), animal("Untagged")};
  s->timeSpawn = 0.05f;
  s->radius = 10;
  // This is shorter than the spawn time of 0.05 s, so nothing may have been added yet.
  h.stepSeconds(0.04);
  EXPECT_EQ(engine::GameObject::findGameObjectsWithTag("Enemy").size(), 3u);
  h.stepSeconds(5);
  const auto all = engine::GameObject::findGameObjectsWithTag("Enemy");
  EXPECT_EQ(all.size(), 10u);
  for (GameObject* e : all) {
    EXPECT_LE(std::abs(e->transform().position().x), 10.0f);
    EXPECT_EQ(e->transform().position().y, 0.0f);
  }
  engine::destroyNow(all.back());
  // Four spawn intervals pass, enough to replace the one destroyed, and the total must still stop
  // at 10.
  h.stepSeconds(0.2);
  EXPECT_EQ(engine::GameObject::findGameObjectsWithTag("Enemy").size(), 10u) << "tops up what was lost";
}

TEST_F(EnemiesTest, SpawnersCountFramesOrDropCopiesOntoTheGround) {
  GameObject* floor = GameObject::create("Floor");
  floor->addComponent<engine::BoxCollider>()->setSize(vec3(100, 1, 100));
  // The top of this floor is at 2.5 + 0.5 = 3, so a bird set 1 unit above the ground stands at y =
  // 4.
  floor->transform().setPosition(vec3(0, 2.5f, 0));
  auto* frames = GameObject::create("FrameSpawner")->addComponent<Spawner>();
  frames->Objectman = animal("Rock");
  frames->enemyCount = 3;
  frames->timeSpawnMax = 10;
  auto* dropper = GameObject::create("Dropper")->addComponent<Spawner1>();
  dropper->Objectman = animal("Bird");
  dropper->enemyCount = 2;
  dropper->timeSpawn = 0.1f;
  // After nine frames there is no rock and the tenth brings the first, which shows that this
  // spawner counts frames and not seconds.
  h.step(9);
  EXPECT_EQ(engine::GameObject::findGameObjectsWithTag("Rock").size(), 0u);
  h.step(1);
  ASSERT_EQ(engine::GameObject::findGameObjectsWithTag("Rock").size(), 1u) << "every 10 frames";
  GameObject* rock = engine::GameObject::findWithTag("Rock");
  EXPECT_EQ(rock->transform().position().y, 20.0f);
  EXPECT_GE(rock->transform().localScale().x, 5.0f);
  // These 120 frames would allow twelve more rocks, so it is the cap of 3 that stops them.
  h.stepSeconds(2);
  EXPECT_EQ(engine::GameObject::findGameObjectsWithTag("Rock").size(), 3u);
  const auto birds = engine::GameObject::findGameObjectsWithTag("Bird");
  ASSERT_EQ(birds.size(), 2u);
  for (GameObject* b : birds) EXPECT_NEAR(b->transform().position().y, 4.0f, 1e-3) << "1 unit above the ground";
}

TEST_F(EnemiesTest, EnemySpawner1PlacesCopiesOnlyWhileThePlayerIsNear) {
  GameObject* area = GameObject::create("Area");
  area->transform().setLocalScale(vec3(20, 1, 20));
  auto* s = area->addComponent<EnemySpawner1>();
  s->Objectman = {animal()};
  s->TimeSpawn = 0.1f;
  s->MaxObject = 4;
  GameObject* player = GameObject::create("Player");
  player->setTag("Player");
  player->transform().setPosition(vec3(100, 0, 0));
  // Ten spawn intervals pass with the player 100 units away, and neither the active flag nor the
  // number of copies may change.
  h.stepSeconds(1);
  EXPECT_FALSE(s->OnActive);
  EXPECT_EQ(s->ObjectsNumber, 0);
  player->transform().setPosition(vec3(5, 0, 5));
  // Twenty intervals pass with the player close by, but only four copies may appear, since
  // MaxObject is 4.
  h.stepSeconds(2);
  EXPECT_TRUE(s->OnActive);
  EXPECT_EQ(s->ObjectsNumber, 4);
  EXPECT_EQ(engine::GameObject::findGameObjectsWithTag("Enemy").size(), 4u) << "copies of Objectman[indexSpawn]";
}

TEST_F(EnemiesTest, ASpawnerWithoutTemplateOrCountIsLoggedAndIdle) {
  GameObject::create("Empty")->addComponent<EnemySpawner>();
  auto* zero = GameObject::create("Zero")->addComponent<Spawner1>();
  // This spawner does have a template, so the count of 0 is the only reason for it to stay idle.
  zero->Objectman = animal();
  zero->enemyCount = 0;
  h.stepSeconds(5);
  EXPECT_TRUE(testkit::Harness::logged("EnemySpawner Empty: no template to spawn"));
  EXPECT_TRUE(testkit::Harness::logged("Spawner1 Zero: a count of 0 spawns nothing"));
  EXPECT_EQ(engine::GameObject::findGameObjectsWithTag("Enemy").size(), 0u);
}

// [SECTION] Flight-mode enemies

TEST_F(EnemiesTest, OnlyAKillByThePlayerIsCountedAndScored) {
  auto* objectives = GameObject::create("Objectives")->addComponent<ObjectiveHandler>();
  Level lv;
  Objective o;
  o.type = ObjectiveTypes::Kill;
  // Three associated objects make the objective start with three enemies, so one counted kill
  // leaves 2.
  o.AsociatedObjects.resize(3);
  lv.All.push_back(o);
  objectives->AllObjectives.push_back(lv);
  auto* game = GameObject::create("Tally")->addComponent<GameManager>();
  GameObject* player = GameObject::create("PlayerJet");
  // The PlayerManager component is what sets the player's jet apart from the wingman, which has
  // none.
  player->addComponent<PlayerManager>();
  GameObject* wingman = GameObject::create("EnemyJet");
  h.step();
  objectives->InitObjeiveMech();
  auto enemy = [](const char* name) {
    GameObject* go = GameObject::create(name);
    go->setTag("Enemy");
    go->addComponent<kits::DamageManager>()->HP = 20;
    go->addComponent<EnemyDead>();
    return go->getComponent<kits::DamageManager>();
  };
  kits::DamageManager* a = enemy("A");
  kits::DamageManager* b = enemy("B");
  h.step();
  // This hit kills at once, but neither the kill count nor the score may move.
  b->ApplyDamage(50, wingman);
  a->ApplyDamage(10, player);
  EXPECT_EQ(game->Killed, 0);
  a->ApplyDamage(10, player);
  // The enemy is already at 0 here but still exists until the next frame, so a further hit can
  // reach it and must not count again.
  a->ApplyDamage(10, player);
  EXPECT_EQ(game->Killed, 1) << "one death, however many hits follow";
  EXPECT_EQ(game->Score, 250);
  EXPECT_EQ(objectives->Enemies, 2) << "the wingman's kill is not counted";
  h.step();
  EXPECT_EQ(engine::GameObject::find("A"), nullptr);
  EXPECT_EQ(engine::GameObject::find("B"), nullptr);
}

}  // namespace
