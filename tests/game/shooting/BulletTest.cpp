// The bullet: hits resolved nearest first along the stretch flown, the tag and cone
// filters, the hit budget, what the hit handlers and receivers get, and the action camera.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/shooting/AS_Bullet.h"
#include "game/shooting/AS_BulletHiter.h"
#include "game/shooting/BulletReceivers.h"
#include "game/shooting/Hit_Body.h"
#include "game/shooting/Hit_Head.h"
#include "kits/actioncam/ActionCamera.h"
#include "tests/testkit/Harness.h"

using engine::GameObject;
using engine::vec3;

namespace {

// Outlives each test because it is global, so the fixture empties it before every one.
std::vector<std::string> handled;  // object names, in the order their handlers were called

class RecordingHandler : public AS_BulletHiter {
 public:
  void OnHit(const engine::RaycastHit& hit, AS_Bullet& bullet) override {
    handled.push_back(gameObject().name());
    // The real handler still runs after the name is noted, so a recorded hit has the same effects
    // as an ordinary one.
    AS_BulletHiter::OnHit(hit, bullet);
  }
};

// Takes the damage message by name.
class DamageTaker : public engine::Component {
 public:
  // Minus one means that no message came, which a damage of 0 could not tell.
  float received = -1;
  void ApplyDamage(float d) { received = d; }
  const engine::MethodTable& methods() const override {
    // The string here is the name the message is looked up by; the C++ method alone would not be
    // found. The table is static, so it is built once for the class.
    static const auto table = engine::MethodTable::of<DamageTaker>(
        "DamageTaker", [](auto& t) { t.call("ApplyDamage", &DamageTaker::ApplyDamage); });
    return table;
  }
};

// Stands in for the real enemy and notes what the head and body handlers pass on; the hit position
// is dropped.
class Enemy : public EnemyHitReceiver {
 public:
  struct Call {
    int damage, suffix;
    float distance;
  };
  std::vector<Call> calls;
  // The arguments arrive as damage, position, distance, suffix but Call stores damage, suffix,
  // distance. The braces keep a mix-up from compiling, since they refuse to narrow between float
  // and int.
  void ApplyDamage(int damage, vec3, float distance, int suffix) override { calls.push_back({damage, suffix, distance}); }
};

class Archery : public ArcheryHitReceiver {
 public:
  engine::Ref<GameObject> edge;
  std::vector<float> scores;
  // The distance given to AddScoreOnHit is measured from this transform: with the edge at x = 2
  // and the hit at x = 0 it is 2.
  engine::Transform* scoringEdge() const override { return edge ? &edge->transform() : nullptr; }
  void AddScoreOnHit(float d) override { scores.push_back(d); }
};

class Bystander : public BystanderHitReceiver {
 public:
  int deaths = 0;
  void DeathAnim() override { ++deaths; }
};

// Notes the order of the notifications, so a missing, repeated or misplaced one shows up when the
// list is compared.
class Preset : public kits::ActionPreset {
 public:
  std::vector<std::string> calls;
  void Shoot(GameObject&) override { calls.push_back("shoot"); }
  void FirstDetected(GameObject&, engine::Component&, vec3) override { calls.push_back("first"); }
  void TargetDetected(GameObject&, engine::Component&, vec3) override { calls.push_back("detected"); }
  void TargetHit(GameObject&, engine::Component&, vec3) override { calls.push_back("hit"); }
  void BulletDestroyed() override { calls.push_back("destroyed"); }
};

class Camera : public kits::ActionCamera {
 public:
  engine::Ref<Preset> preset;
  // Gives the bullet whichever preset the test has set, or null when none is.
  kits::ActionPreset* takePreset() override { return preset.get(); }
};

// The position is the middle of the box, so a bullet from the origin meets it half a depth
// earlier: with the default depth of 0.5, a box at z = 5 is hit at 4.75. The default tag must
// differ from the bullet's own, or the box would be skipped.
GameObject* box(const std::string& name, vec3 at, vec3 size = vec3(2, 2, 0.5f), const std::string& tag = "Untagged") {
  GameObject* o = GameObject::create(name);
  o->setTag(tag);
  o->transform().setPosition(at);
  o->addComponent<engine::BoxCollider>()->setSize(size);
  return o;
}

class BulletTest : public ::testing::Test {
 protected:
  void SetUp() override { handled.clear(); }

  // Builds the scene, then fires one bullet from the origin along +z (no gravity).
  AS_Bullet* fire(const std::function<void()>& scene, const std::function<void(AS_Bullet&)>& setup = {}) {
    // The builder is captured by value because the harness keeps the callback after this call's
    // arguments are gone.
    h.addScene("s", [scene](engine::Scene&) { scene(); });
    h.load("s");
    // One frame before the shot lets the components of the scene start first.
    h.step();
    auto bulletTemplate = engine::Template::make("Bullet", [setup](GameObject& root) {
      root.setTag("Bullet");
      root.setLayer(2);
      root.addComponent<engine::Rigidbody>()->setUseGravity(false);
      auto* b = root.addComponent<AS_Bullet>();
      // Runs while the bullet is being built, so changed settings already hold for its first ray.
      if (setup) setup(*b);
    });
    GameObject* go = engine::instantiate(bulletTemplate, vec3(0.0f), engine::quat(1, 0, 0, 0));
    // Kept as a Ref so that tests can see the bullet disappear; the pointer returned below is good
    // only while the bullet lives.
    bullet = go;
    return go->getComponent<AS_Bullet>();
  }

  testkit::Harness h;
  engine::Ref<GameObject> bullet;
};

}  // namespace

TEST_F(BulletTest, TwoCandidatesOnOneStretchAreResolvedNearestFirst) {
  // The farther wall is created first, so neither creation order nor luck in the query's order
  // gives the expected result.
  AS_Bullet* b = fire([] {
    box("Wall", {0, 0, 62})->addComponent<RecordingHandler>();
    box("Bottle", {0, 0, 58}, vec3(0.5f))->addComponent<RecordingHandler>();
  });
  h.step(10);
  ASSERT_EQ(handled, (std::vector<std::string>{"Bottle", "Wall"}));
  ASSERT_TRUE(bullet);  // marked destroyed, but it goes 3 s later
  EXPECT_TRUE(b->destroyed);
  EXPECT_TRUE(b->hited);
  // False because the hits came later in the flight; targets reached in the bullet's first step
  // set it, as in HitCountMaxCapsThePass.
  EXPECT_FALSE(b->firsthited);
  // The first hit ends the bullet but not the pass: the wall behind the bottle is still resolved
  // and counted.
  EXPECT_EQ(b->hitcount, 2);
  h.step(10);
  EXPECT_EQ(handled.size(), 2u);  // a destroyed bullet casts no more rays
  h.stepSeconds(3.1);
  EXPECT_FALSE(bullet);
}

TEST_F(BulletTest, HitCountMaxCapsThePass) {
  AS_Bullet* b = fire(
      [] {
        // Targets at z = 5, 9 and 13 all lie on the first stretch, so it is the budget and not the
        // range that spares T2.
        for (int i = 0; i < 3; ++i) box("T" + std::to_string(i), {0, 0, 5.0f + 4 * i})->addComponent<RecordingHandler>();
      },
      [](AS_Bullet& b) {
        b.HitCountMax = 2;
        // With this off, a plain hit does not end the bullet, so destroyed can only come from the
        // spent budget.
        b.DestroyWhenHit = false;
      });
  h.step();
  EXPECT_EQ(handled, (std::vector<std::string>{"T0", "T1"}));
  EXPECT_TRUE(b->firsthited);
  EXPECT_TRUE(b->destroyed);  // the budget is spent
  // The list keeps every candidate of the pass, including T2, which the budget left unhandled.
  EXPECT_EQ(b->hittedList.size(), 3u);
}

TEST_F(BulletTest, WithoutDestroyWhenHitOnlyADestroyerTagEndsTheBullet) {
  AS_Bullet* b = fire(
      [] {
        box("A", {0, 0, 5})->addComponent<RecordingHandler>();
        // Has no hit handler, yet it counts as a hit: A and B together make the hitcount of 2.
        box("B", {0, 0, 9});
        box("Ground", {0, 0, 40}, vec3(4, 4, 1), "scene");
      },
      [](AS_Bullet& b) { b.DestroyWhenHit = false; });
  h.step();
  EXPECT_EQ(b->hitcount, 2);
  EXPECT_FALSE(b->destroyed);
  EXPECT_TRUE(testkit::Harness::logged("this time: Untagged"));
  // The bullet has to fly on to the ground at z = 40, whose tag ends it even though DestroyWhenHit
  // is off.
  h.step(5);
  EXPECT_EQ(b->hitcount, 3);
  EXPECT_TRUE(b->destroyed);
  EXPECT_TRUE(testkit::Harness::logged("this time: scene"));
}

TEST_F(BulletTest, IgnoredTagsAndTheBulletsOwnTagAreNeverHit) {
  AS_Bullet* b = fire([] {
    box("Me", {0, 0, 4}, vec3(2, 2, 0.5f), "Player")->addComponent<RecordingHandler>();
    box("Twin", {0, 0, 7}, vec3(2, 2, 0.5f), "Bullet")->addComponent<RecordingHandler>();
    box("Target", {0, 0, 10})->addComponent<RecordingHandler>();
  });
  h.step();
  EXPECT_EQ(handled, (std::vector<std::string>{"Target"}));
  // Filtered tags never enter the list, unlike a candidate that is only over the budget.
  EXPECT_EQ(b->hittedList.size(), 1u);
}

TEST_F(BulletTest, HitsMoreThanSixtyDegreesOffTheLaunchLineAreIgnored) {
  AS_Bullet* b = fire([] {
    // The angle is taken at the launch point against the launch direction. At z = 5 the 60 degree
    // limit lies at x = 5 * tan 60, about 8.7, so Near at 2.75 to 3.25 is inside it and Far at
    // 9.75 to 10.25 is outside.
    box("Near", {3, 0, 5}, vec3(0.5f, 2, 2))->addComponent<RecordingHandler>();   // about 31 degrees off
    box("Far", {10, 0, 5}, vec3(0.5f, 2, 2))->addComponent<RecordingHandler>();  // about 63 degrees off
  });
  h.step();  // the launch ray along +z misses both
  ASSERT_TRUE(handled.empty());
  // The bullet was deflected: it now flies along +x through (0..15.8, 0, 5).
  b->transform().setPosition({15.8f, 0, 5});
  // 790 units a second over a physics step of 0.02 s is 15.8 units, which matches the position and
  // the stretch length set around it. The three must agree, because the ray looks back along the
  // stretch just flown.
  b->getComponent<engine::Rigidbody>()->setVelocity({790, 0, 0});
  b->runningmMagnitude = 15.8f;
  // The bullet was moved by hand outside a step, so the physics world has to take up the new
  // position before the ray is cast.
  engine::Physics::syncTransforms();
  EXPECT_TRUE(b->RayShoot(false));
  EXPECT_EQ(handled, (std::vector<std::string>{"Near"}));
}

TEST_F(BulletTest, HandledHitSendsTheDamageMessageUpTheHierarchy) {
  DamageTaker* taker = nullptr;
  fire([&taker] {
    GameObject* parent = GameObject::create("Parent");
    // The taker sits on the parent while the collider and the handler are on the child, so the
    // message arrives only if it climbs.
    taker = parent->addComponent<DamageTaker>();
    GameObject* child = box("Child", {0, 0, 6});
    child->transform().setParent(&parent->transform());
    child->addComponent<RecordingHandler>();
  });
  h.step();
  EXPECT_FLOAT_EQ(taker->received, 10);
  EXPECT_TRUE(testkit::Harness::logged("bullet is collided"));
  EXPECT_FALSE(testkit::Harness::logged("Collided"));  // the target has no rigid body
}

TEST_F(BulletTest, HeadAndBodyHitsDamageTheEnemyByTheirMultiplier) {
  struct Case {
    bool head;
    // The bullet's damage of 10 reaches the enemy tripled from the head and unchanged from the
    // body.
    int damage, suffix;
  } cases[] = {{true, 30, 2}, {false, 10, 0}};
  for (const Case& c : cases) {
    // A fresh harness for each case keeps the enemy and the bullet of one case out of the next.
    testkit::Harness local;
    Enemy* enemy = nullptr;
    local.addScene("s", [&](engine::Scene&) {
      GameObject* root = GameObject::create("Enemy");
      enemy = root->addComponent<Enemy>();
      GameObject* part = box(c.head ? "Head" : "Body", {0, 0, 8}, vec3(0.4f));
      part->transform().setParent(&root->transform());
      // The head is wired by hand and the body is left to find its enemy, which covers both ways
      // of connecting a part.
      if (c.head) part->addComponent<Hit_Head>()->damageManage = enemy;
      else part->addComponent<Hit_Body>();  // finds the enemy on its root when it starts
    });
    local.load("s");
    // Needed before the shot: Hit_Body looks for its enemy when it starts, and a bullet arriving
    // earlier would find none.
    local.step();
    auto t = engine::Template::make("Bullet", [](GameObject& root) {
      root.setTag("Bullet");  // an untagged bullet would skip the untagged target as its own kind
      root.addComponent<engine::Rigidbody>()->setUseGravity(false);
      root.addComponent<AS_Bullet>();
    });
    engine::instantiate(t, vec3(0.0f), engine::quat(1, 0, 0, 0));
    local.step();
    ASSERT_EQ(enemy->calls.size(), 1u) << c.head;
    EXPECT_EQ(enemy->calls[0].damage, c.damage);
    EXPECT_EQ(enemy->calls[0].suffix, c.suffix);
    // The box is centred at 8 and is 0.4 deep, so its front face is at 7.8.
    EXPECT_NEAR(enemy->calls[0].distance, 7.8f, 0.05f);  // from the launch point to the front face
  }
}

TEST_F(BulletTest, ArcheryHitScoresAndFarFromTheCentreTheBulletVanishesAtOnce) {
  struct Case {
    float offset;
    // The limit lies somewhere between the two offsets: at 2 the bullet stays for the time being,
    // at 3 it is gone within the frame.
    bool vanishes;
  } cases[] = {{2.0f, false}, {3.0f, true}};
  for (const Case& c : cases) {
    testkit::Harness local;
    Archery* archery = nullptr;
    local.addScene("s", [&](engine::Scene&) {
      GameObject* target = box("Target", {0, 0, 10}, vec3(10, 10, 0.2f));
      target->addComponent<engine::Rigidbody>()->setKinematic(true);
      archery = target->addComponent<Archery>();
      GameObject* edge = GameObject::create("Edge");
      // The target's front face is at 10 - 0.1 = 9.9, the same depth as the edge, so the measured
      // distance is the sideways offset alone.
      edge->transform().setPosition({c.offset, 0, 9.9f});
      archery->edge = edge;
    });
    local.load("s");
    local.step();
    auto t = engine::Template::make("Bullet", [](GameObject& root) {
      root.setTag("Bullet");  // an untagged bullet would skip the untagged target as its own kind
      root.addComponent<engine::Rigidbody>()->setUseGravity(false);
      root.addComponent<AS_Bullet>();
    });
    engine::Ref<GameObject> shot = engine::instantiate(t, vec3(0.0f), engine::quat(1, 0, 0, 0));
    local.step();
    ASSERT_EQ(archery->scores.size(), 1u);
    EXPECT_NEAR(archery->scores[0], c.offset, 1e-3);
    EXPECT_EQ(!shot, c.vanishes) << c.offset;
    EXPECT_TRUE(testkit::Harness::logged("Force is applied on archerTargt"));
    EXPECT_TRUE(testkit::Harness::logged("Collided"));
  }
}

// The bullet that vanishes on a far archery hit has crossed what stands behind the target on
// the same stretch: the pass goes on and resolves it.
TEST_F(BulletTest, AFarArcheryHitStillResolvesWhatStandsBehindOnTheSameRay) {
  Archery* archery = nullptr;
  fire([&] {
    GameObject* target = box("Target", {0, 0, 10}, vec3(10, 10, 0.2f));
    target->addComponent<engine::Rigidbody>()->setKinematic(true);
    archery = target->addComponent<Archery>();
    GameObject* edge = GameObject::create("Edge");
    edge->transform().setPosition({3.0f, 0, 9.9f});
    archery->edge = edge;
    // Lies on the same first stretch as the target, with its front face at 14.75. Ending the pass
    // when the bullet is removed would leave it unhandled.
    box("Behind", {0, 0, 15}, vec3(0.5f))->addComponent<RecordingHandler>();
  });
  h.step();
  ASSERT_EQ(archery->scores.size(), 1u);
  EXPECT_FALSE(bullet);  // gone at once
  EXPECT_EQ(handled, (std::vector<std::string>{"Behind"}));
}

TEST_F(BulletTest, BystanderDiesOnlyWhenHerColliderHasABody) {
  for (bool withBody : {true, false}) {
    testkit::Harness local;
    Bystander* girl = nullptr;
    local.addScene("s", [&](engine::Scene&) {
      GameObject* o = box("Girl", {0, 0, 6}, vec3(0.6f, 2, 0.6f));
      // The only difference between the two runs. Kinematic, so that she does not fall before the
      // shot.
      if (withBody) o->addComponent<engine::Rigidbody>()->setKinematic(true);
      girl = o->addComponent<Bystander>();
    });
    local.load("s");
    local.step();
    auto t = engine::Template::make("Bullet", [](GameObject& root) {
      root.setTag("Bullet");  // an untagged bullet would skip the untagged target as its own kind
      root.addComponent<engine::Rigidbody>()->setUseGravity(false);
      root.addComponent<AS_Bullet>();
    });
    engine::instantiate(t, vec3(0.0f), engine::quat(1, 0, 0, 0));
    local.step();
    EXPECT_EQ(girl->deaths, withBody ? 1 : 0);
  }
}

TEST_F(BulletTest, DynamicBodyIsPushedAlongTheFlight) {
  engine::Rigidbody* body = nullptr;
  fire([&body] {
    // Carries no hit handler, so the push must not depend on one.
    GameObject* crate = box("Crate", {0, 0, 12}, vec3(1));
    body = crate->addComponent<engine::Rigidbody>();
    // The body is dynamic but weightless and at rest, so any speed along z comes from the bullet.
    body->setUseGravity(false);
  });
  h.step(3);
  EXPECT_GT(body->velocity().z, 1);
}

TEST_F(BulletTest, ActionCameraHearsTheLaunchTheDetectionTheHitAndTheEnd) {
  Preset* preset = nullptr;
  fire([&preset] {
    GameObject* cam = GameObject::create("ActionCam");
    preset = cam->addComponent<Preset>();
    cam->addComponent<Camera>()->preset = preset;
    // Far enough away for the launch and the detection to be reported before the hit.
    box("Target", {0, 0, 80})->addComponent<RecordingHandler>();
  });
  // Twelve frames are 0.2 s, so the last notification comes when the bullet is marked destroyed
  // and not when its object is removed 3 s later.
  h.step(12);
  EXPECT_EQ(preset->calls, (std::vector<std::string>{"shoot", "first", "detected", "hit", "destroyed"}));
}

TEST_F(BulletTest, NoActionCameraIsFine) {
  // The same shot as in the test above but with no camera in the scene: the preset stays empty and
  // the hit is still handled.
  AS_Bullet* b = fire([] { box("Target", {0, 0, 80})->addComponent<RecordingHandler>(); });
  h.step(12);
  EXPECT_FALSE(b->actionPreset);
  EXPECT_EQ(handled.size(), 1u);
}

TEST_F(BulletTest, DecayEffectGateOpensOnlyThroughCheck) {
  auto fx = engine::Template::make("Decay", [](GameObject&) {});
  // The gate is static, shared by all handlers and kept from test to test, so it is opened here
  // explicitly.
  AS_BulletHiter::chek = true;
  fire([fx] {
    // Both targets are hit in one pass and both carry the effect; the first to place it closes the
    // gate.
    for (int i = 0; i < 2; ++i) {
      auto* handler = box("T" + std::to_string(i), {0, 0, 5.0f + 4 * i})->addComponent<AS_BulletHiter>();
      handler->DecayFX = fx;
    }
  });
  h.step();
  EXPECT_FALSE(AS_BulletHiter::chek);
  EXPECT_EQ(engine::GameObject::find("Decay") != nullptr, true);
  // Any handler can reopen the gate, as it belongs to the class. It is read again 1.05 s later, by
  // when it must be open.
  engine::findObjectOfType<AS_BulletHiter>()->Setcheck();
  h.stepSeconds(1.05);
  EXPECT_TRUE(AS_BulletHiter::chek);
  EXPECT_TRUE(testkit::Harness::logged("Check= true"));
}
