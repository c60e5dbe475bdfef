// Bottles: the first damage breaks a bottle and reports it once, whatever the amount and
// however many ways it arrives; the reactions around it; the shattered copy, the removal a
// tenth of a second later, and the bottle whose burst is already over.

#include <string>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/shooting/AS_Bullet.h"
#include "game/shooting/BreakableObject.h"
#include "game/shooting/GirlAnimations.h"
#include "game/shooting/Hit_Normal.h"
#include "tests/game/shooting/TargetsFixture.h"

namespace targetstest {
namespace {

// A shattered version: a piece with a collider of its own and one with its collider a level down.
engine::TemplateRef shattered() {
  return engine::Template::make("Shattered", [](GameObject& root) {
    GameObject* flat = GameObject::create("Flat", &root.transform());
    flat->addComponent<engine::BoxCollider>();
    GameObject* deep = GameObject::create("Deep", &root.transform());
    GameObject::create("Hull", &deep->transform())->addComponent<engine::BoxCollider>();
  });
}

struct Bottle {
  engine::Ref<GameObject> object;
  engine::Ref<BreakableObject> bottle;
};

Bottle makeBottle(const std::string& name, vec3 at, int replacements = 1) {
  GameObject* go = GameObject::create(name);
  go->setTag("BreakableGlass");
  go->transform().setPosition(at);
  go->addComponent<engine::MeshRenderer>(engine::Mesh::box(vec3(0.1f, 0.3f, 0.1f)), nullptr);
  go->addComponent<engine::BoxCollider>()->setSize(vec3(0.1f, 0.3f, 0.1f));
  go->addComponent<Hit_Normal>();
  auto* b = go->addComponent<BreakableObject>();
  for (int i = 0; i < replacements; ++i) b->Replacements.push_back(shattered());
  return {go, b};
}

TEST_F(TargetsTest, TheFirstDamageBreaksTheBottleAndReportsItOnceEvenAtZero) {
  Bottle b;
  load([&] { b = makeBottle("Bottle1", vec3(0, 1, 5)); });
  ASSERT_EQ(objectives->Enemies, 3);
  b.bottle->ApplyDamage(0);
  EXPECT_TRUE(b.bottle->broken);
  EXPECT_EQ(objectives->Enemies, 2);
  EXPECT_FALSE(b.object->getComponent<engine::MeshRenderer>()->enabled());
  EXPECT_FALSE(b.object->getComponent<engine::BoxCollider>()->enabled());
  EXPECT_EQ(glassSource->oneShotCount(), 1u) << "the scene's glass sound";
  EXPECT_TRUE(praiseSource->isPlaying()) << "a praise line from GirlData";
  EXPECT_TRUE(sounds->appreciationSond == sounds->AppreciationSoundAry[0] ||
              sounds->appreciationSond == sounds->AppreciationSoundAry[1]);

  // The damage message of the same bullet, and a later shot: no second break, no second report.
  b.object->sendMessage("ApplyDamage", 10.0f);
  b.bottle->ApplyDamage(10);
  EXPECT_EQ(objectives->Enemies, 2);
  EXPECT_EQ(testkit::Harness::loggedCount("ApplyDamage Function is called"), 1);
  EXPECT_FLOAT_EQ(b.bottle->hitPoints, -10);
}

TEST_F(TargetsTest, ABulletThroughTheHitHandlerAndTheDamageMessageBreaksTheBottleOnce) {
  Bottle b;
  load([&] { b = makeBottle("Bottle1", vec3(0, 0, 6)); });
  auto bullet = engine::Template::make("Bullet", [](GameObject& root) {
    root.setTag("Bullet");
    root.setLayer(2);
    root.addComponent<engine::Rigidbody>()->setUseGravity(false);
    root.addComponent<AS_Bullet>();
  });
  engine::instantiate(bullet, vec3(0, 0.05f, 0), engine::quat(1, 0, 0, 0));
  h->stepSeconds(0.1);
  EXPECT_EQ(testkit::Harness::loggedCount("ApplyDamage Function is called"), 1);
  EXPECT_EQ(objectives->Enemies, 2);
}

TEST_F(TargetsTest, ABrokenBottleLeavesOneShatteredCopyAndGoesATenthOfASecondLater) {
  Bottle b;
  load([&] { b = makeBottle("Bottle1", vec3(1, 1, 5)); });
  b.object->transform().setEulerAngles(vec3(0, 30, 0));
  b.bottle->ApplyDamage(1);
  GameObject* copy = engine::GameObject::find("Shattered");
  ASSERT_NE(copy, nullptr);
  EXPECT_LT(glm::distance(copy->transform().position(), vec3(1, 1, 5)), 1e-4f);
  EXPECT_NEAR(copy->transform().eulerAngles().y, 30, 1e-3);
  EXPECT_EQ(copy->transform().localScale(), BreakableObject::kReplacementScale);
  EXPECT_FALSE(copy->transform().find("Flat")->gameObject().getComponent<engine::BoxCollider>()->enabled())
      << "the colliders of the copy's direct children are off";
  EXPECT_TRUE(copy->transform().find("Deep/Hull")->gameObject().getComponent<engine::BoxCollider>()->enabled());

  h->stepSeconds(0.05);
  EXPECT_TRUE(b.object) << "still there before 0.1 s";
  h->stepSeconds(0.1);
  EXPECT_FALSE(b.object) << "removed after 0.1 s";
  int copies = 0;
  for (const engine::BoxCollider* c : engine::findObjectsOfType<engine::BoxCollider>())
    if (c->gameObject().name() == "Hull") ++copies;
  EXPECT_EQ(copies, 1) << "one shattered copy per bottle";
}

// When the bottle's burst has already died out the bottle stays, hidden, and gives up its
// first three replacements and the copy it placed; shorter lists lose only what they have.
TEST_F(TargetsTest, ABottleWhoseBurstIsOverStaysAndDropsTheReplacementsItHas) {
  for (const int n : {0, 1, 2, 3, 5}) {
    SCOPED_TRACE(std::to_string(n) + " replacements");
    Bottle b;
    engine::Log::clear();
    load([&] {
      b = makeBottle("Bottle1", vec3(0, 1, 5), n);
      auto* ps = GameObject::create("Burst")->addComponent<engine::ParticleSystem>();
      ps->emissionRate = 0.4f;  // rounds to no particle at all
      ps->playOnStart = false;
      b.bottle->breakParticles = ps;
    });
    b.bottle->ApplyDamage(1);
    h->stepSeconds(0.3);
    ASSERT_TRUE(b.object) << "left in place";
    EXPECT_TRUE(b.bottle->broken);
    EXPECT_EQ(b.bottle->Replacements.size(), static_cast<std::size_t>(std::max(0, n - 3)));
    EXPECT_EQ(engine::GameObject::find("Shattered"), nullptr) << "its shards removed";
    EXPECT_EQ(testkit::Harness::logged("has no Replacements"), n == 0);
  }
}

TEST_F(TargetsTest, TheBottlesOwnSoundFollowsTheGameSpeedAndTheBystanderClaps) {
  Bottle b;
  engine::AudioSource* own = nullptr;
  GirlAnimations* girl = nullptr;
  load([&] {
    b = makeBottle("Bottle1", vec3(0, 1, 5));
    own = b.object->addComponent<engine::AudioSource>();
    own->clip = clip("tink");
    girl = GameObject::create("Girl")->addComponent<GirlAnimations>();
  });
  engine::Time::setTimeScale(0.5f);
  b.bottle->ApplyDamage(1);
  EXPECT_TRUE(own->isPlaying());
  EXPECT_GE(own->pitch, 0.475f);
  EXPECT_LE(own->pitch, 0.5f);
  EXPECT_EQ(girl->move, GirlAnimations::kClapping);
  engine::Time::setTimeScale(1);
}

}  // namespace
}  // namespace targetstest
