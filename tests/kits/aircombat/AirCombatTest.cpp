// The air-combat kit: shots that hurt what they hit and name the shooter, weapons that run
// dry and reload, flight that keeps off the ground, pilots that fight back, the views.

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "kits/aircombat/AIController.h"
#include "kits/aircombat/DamageManager.h"
#include "kits/aircombat/FlightSystem.h"
#include "kits/aircombat/FlightView.h"
#include "kits/aircombat/Projectile.h"
#include "kits/aircombat/WeaponLauncher.h"
#include "tests/testkit/Harness.h"

using engine::GameObject;
using engine::vec3;

namespace {

// The scene starts empty, and each test places its own aircraft in it once it is running.
struct AirCombatTest : ::testing::Test {
  AirCombatTest() {
    h.addScene("s", [](engine::Scene&) {});
    h.load("s");
    h.step();
  }

  // The damage is captured by value, because the template's builder is kept and can run long after
  // this function has returned.
  static engine::TemplateRef shot(int damage) {
    return engine::Template::make("Shot", [damage](GameObject& root) {
      auto* p = root.addComponent<kits::Projectile>();
      p->Speed = 400;
      p->Damage = damage;
    });
  }

  /// An aircraft with a box collider, hit points, and one weapon firing `damage` shots.
  static GameObject* aircraft(const std::string& name, vec3 at, float headingDegrees, int damage = 10) {
    // Heading 0 looks along +z, 90 along +x and 180 along -z. The tests rely on this to line
    // aircraft up with each other.
    GameObject* go = GameObject::create(name);
    go->transform().setPosition(at);
    go->transform().setEulerAngles(vec3(0, headingDegrees, 0));
    go->addComponent<engine::BoxCollider>()->setSize(vec3(8, 2, 6));
    go->addComponent<kits::DamageManager>();
    auto* gun = GameObject::create("Gun", &go->transform())->addComponent<kits::WeaponLauncher>();
    gun->Missile = shot(damage);
    // A tenth of a second between shots, which is why the tests wait 0.12 or 0.15 s before they
    // fire again.
    gun->FireRate = 0.1f;
    go->addComponent<kits::WeaponController>();
    go->addComponent<kits::FlightSystem>();
    return go;
  }

  testkit::Harness h;
};

TEST_F(AirCombatTest, AShotHurtsWhatItHitsNamesTheShooterAndSparesItsOwnAircraft) {
  GameObject* me = aircraft("Me", vec3(0, 50, 0), 0);
  GameObject* them = aircraft("Them", vec3(0, 50, 80), 0);
  // With flight switched off both aircraft stay put, so the target remains 80 units straight
  // ahead. At speed 400 a shot needs about 0.2 s to get there, well within the waits below.
  me->getComponent<kits::FlightSystem>()->setEnabled(false);
  them->getComponent<kits::FlightSystem>()->setEnabled(false);
  // With 10 damage a shot this takes three hits: 25, 15, 5, then dead. The first is checked alone
  // and the loop below fires the other two.
  them->getComponent<kits::DamageManager>()->HP = 25;
  auto* death = them->addComponent<kits::DeathHandler>();
  int deaths = 0;
  GameObject* killer = nullptr;
  engine::Ref<kits::DamageManager> hp = them->getComponent<kits::DamageManager>();
  death->onDead.add([&] {
    ++deaths;
    // The killer is read inside the handler because the damage manager goes with its aircraft, and
    // hp is empty by the end of the test.
    killer = hp->killer();
  });
  h.step();
  auto* weapons = me->getComponent<kits::WeaponController>();
  ASSERT_TRUE(weapons->LaunchWeapon());
  EXPECT_FALSE(weapons->LaunchWeapon()) << "the fire rate holds the next shot back";
  h.stepSeconds(0.5);
  EXPECT_EQ(hp->HP, 15);
  EXPECT_EQ(me->getComponent<kits::DamageManager>()->HP, 100);
  for (int i = 0; i < 2; ++i) {
    h.stepSeconds(0.15);
    weapons->LaunchWeapon();
  }
  h.stepSeconds(0.5);
  EXPECT_EQ(deaths, 1);
  EXPECT_EQ(killer, me);
  EXPECT_FALSE(hp) << "the kit's death handling removes the aircraft";
}

TEST_F(AirCombatTest, AWeaponRunsDryReloadsAndFillsUpAgain) {
  GameObject* me = aircraft("Me", vec3(0, 50, 0), 0);
  auto* gun = me->getComponentInChildren<kits::WeaponLauncher>();
  // Both are set because they do different jobs: Ammo is what is left now, AmmoMax is what a
  // reload fills up to.
  gun->Ammo = gun->AmmoMax = 3;
  gun->ReloadTime = 2;
  h.step();
  // Five tries for three rounds, so the last two find the weapon empty. The reload starts during
  // this loop, at most about 0.36 s of its 2 s before the end, so ReloadingProcess is still near
  // 0.8 or above afterwards.
  for (int i = 0; i < 5; ++i) {
    gun->Shoot();
    h.stepSeconds(0.12);
  }
  EXPECT_EQ(gun->Ammo, 0);
  EXPECT_TRUE(gun->reloading());
  const float process = gun->ReloadingProcess;
  EXPECT_GT(process, 0.7f);
  h.stepSeconds(1.0);
  EXPECT_NEAR(gun->ReloadingProcess, process - 0.5f, 0.02f) << "runs from 1 down to 0 over the reload time";
  h.stepSeconds(1.0);
  EXPECT_EQ(gun->Ammo, 3);
  EXPECT_FALSE(gun->reloading());
  gun->InfinityAmmo = true;
  for (int i = 0; i < 5; ++i) {
    // Every shot must succeed now, and Ammo must still read 3 after five of them, so no reload can
    // set in.
    EXPECT_TRUE(gun->Shoot());
    h.stepSeconds(0.12);
  }
  EXPECT_EQ(gun->Ammo, 3);
}

TEST_F(AirCombatTest, FlightTurnsByTheStickAndKeepsOffTheGround) {
  GameObject* me = aircraft("Me", vec3(0, 30, 0), 0);
  auto* f = me->getComponent<kits::FlightSystem>();
  f->Speed = 40;
  h.step();
  // One call is enough for the whole second: the stick position stays in force until the next call
  // replaces it.
  f->AxisControl({1, 0});
  h.stepSeconds(1);
  EXPECT_NEAR(f->heading(), 55, 3) << "full stick right: the turn rate";
  EXPECT_GT(me->transform().position().x, 5.0f);
  f->AxisControl({0, -1});
  // Eight seconds at speed 40 is a path of about 320 units from a height near 30, so a dive that
  // was not caught would end far below the floor.
  h.stepSeconds(8);
  EXPECT_GE(me->transform().position().y, f->MinAltitude);
  EXPECT_GE(f->pitch(), -1.0f) << "the nose comes up over the floor";
}

TEST_F(AirCombatTest, AnEnemyPilotFliesItsPatternAndFightsBack) {
  GameObject* player = aircraft("Player", vec3(0, 80, -300), 0);
  player->setTag("Player");
  // The player hangs still, which keeps the distances below predictable.
  player->getComponent<kits::FlightSystem>()->setEnabled(false);
  GameObject* enemy = aircraft("Bandit", vec3(0, 80, 90), 180, 5);
  auto* pilot = enemy->addComponent<kits::AIController>();
  pilot->Centre = vec3(0, 80, 0);
  pilot->Radius = 90;
  // On a circle of 90 around the origin the pilot comes no nearer to the player at z = -300 than
  // 210 units, and even 25 off its circle no nearer than 185. At 120 it must therefore keep to its
  // pattern.
  pilot->AttackDistance = 120;  // the player sits outside at first
  h.stepSeconds(20);
  EXPECT_FALSE(pilot->attacking());
  EXPECT_NEAR(glm::distance(enemy->transform().position(), pilot->Centre), 90, 25) << "on its circle";
  EXPECT_EQ(player->getComponent<kits::DamageManager>()->HP, 100);
  // The far side of the circle is 390 units from the player, so at 600 the player is in reach from
  // every point of the pattern.
  pilot->AttackDistance = 600;
  h.stepSeconds(25);
  EXPECT_LT(player->getComponent<kits::DamageManager>()->HP, 100) << "it attacked and hit";
}

TEST_F(AirCombatTest, TheViewFollowsFromBehindAndSwitchesBetweenItsCameras) {
  GameObject* me = aircraft("Me", vec3(0, 50, 0), 90);
  auto* cockpit = GameObject::create("Cockpit", &me->transform())->addComponent<engine::Camera>();
  GameObject* chase = GameObject::create("Chase");
  auto* chaseCam = chase->addComponent<engine::Camera>();
  auto* view = chase->addComponent<kits::FlightView>();
  view->Target = me;
  h.step();
  view->AddCamera(cockpit);
  // The aircraft's flight system is on, so the view has to follow a moving target and gets a
  // second to settle behind it.
  h.stepSeconds(1);
  EXPECT_TRUE(chaseCam->enabled());
  EXPECT_FALSE(cockpit->enabled());
  const vec3 behind = me->transform().position() - chase->transform().position();
  // Height is dropped so that only the bearing counts. A dot product over 0.9 allows the camera
  // about 25 degrees off the tail.
  EXPECT_GT(glm::dot(glm::normalize(vec3(behind.x, 0, behind.z)), me->transform().forward()), 0.9f);
  EXPECT_GT(chase->transform().position().y, me->transform().position().y);
  view->SwitchCamera();
  // Checked without a step in between: SwitchCamera changes the enabled cameras at once. With two
  // cameras the second call comes back round to the chase view.
  EXPECT_FALSE(chaseCam->enabled());
  EXPECT_TRUE(cockpit->enabled());
  view->SwitchCamera();
  EXPECT_TRUE(chaseCam->enabled());
}

}  // namespace
