// The bot: its hand and its eyes on their own, then whole levels played by touches and keys.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "app/Bot.h"
#include "app/BotAim.h"
#include "app/BotEyes.h"
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Settings.h"
#include "game/gameplay/GlobalScripts.h"
#include "game/menus/ModeWiseLvlSelection.h"
#include "game/gameplay/TimeController.h"
#include "game/scenes/FlightMode.h"
#include "game/scenes/GamePlayFeel.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/LevelEntrance.h"
#include "game/shooting/BreakableObject.h"
#include "game/shooting/GirlAnimations.h"
#include "game/shooting/Gun.h"
#include "tests/testkit/Harness.h"

namespace {

namespace fs = std::filesystem;
using engine::GameObject;
using engine::vec2;
using engine::vec3;

// [SECTION] The hand

TEST(BotAimTest, TheLeadMeetsAMovingPointWhenTheShotArrives) {
  struct Case {
    vec3 point, velocity;
  };
  const vec3 eye(0, 2, 0);
  for (const Case& c : {Case{{0, 2, 100}, {10, 0, 0}}, Case{{-30, 5, 60}, {0, 0, -8}}, Case{{5, 1, 20}, {0, 0, 0}}}) {
    auto timeTo = [](float d) { return 0.05f + d / 790.0f; };
    const vec3 aim = app::bot::leadPoint(c.point, c.velocity, eye, timeTo);
    // Where the point will be when a shot at `aim` gets there.
    const vec3 then = c.point + c.velocity * timeTo(glm::distance(eye, aim));
    EXPECT_LT(glm::distance(aim, then), 1e-3f);
  }
}

// The hand on a view that turns like the look does (eases a third of the way each frame) but
// twice as slowly as the hand first guesses: the hand settles on the target without
// overshooting far, and learns the gain while it does.
TEST(BotAimTest, TheHandBringsTheViewOntoATargetAndLearnsHowFastItTurns) {
  for (const float trueGain : {0.075f, 0.0375f, 0.15f}) {
    SCOPED_TRACE(trueGain);
    app::bot::Hand hand;  // guesses 0.075 degrees a pixel
    vec2 view(0), heading(0);
    const vec2 target(6, -2);
    float worst = 0;
    for (int frame = 0; frame < 90; ++frame) {
      const vec2 px = hand.dragFor(target - view);
      hand.moved(px);
      heading += px * trueGain;               // what the look heads for
      const vec2 turn = (heading - view) / 3.0f;  // and how far it gets this frame
      view += turn;
      hand.observe(turn);
      if (frame > 10) worst = std::max(worst, glm::length(target - view));
    }
    EXPECT_LT(glm::length(target - view), 0.01f);
    EXPECT_LT(worst, 3.0f) << "no wild swings on the way";
    EXPECT_NEAR(hand.gain.x, trueGain, trueGain * 0.3f);
  }
}

// [SECTION] The eyes

struct EyesTest : ::testing::Test {
  EyesTest() {
    h.addScene("Range", [](engine::Scene&) {});
    h.load("Range");
  }
  /// A bottle-sized box a bullet can break.
  GameObject* bottle(const char* name, vec3 at) {
    GameObject* go = GameObject::create(name);
    go->transform().setPosition(at);
    go->addComponent<engine::BoxCollider>()->setSize(vec3(0.11f, 0.34f, 0.11f));
    go->addComponent<BreakableObject>();
    return go;
  }
  GameObject* wall(vec3 at, vec3 size) {
    GameObject* go = GameObject::create("Wall");
    go->transform().setPosition(at);
    go->addComponent<engine::BoxCollider>()->setSize(size);
    return go;
  }
  GameObject* bystander(vec3 at) {
    GameObject* go = GameObject::create("Girl");
    go->transform().setPosition(at);
    auto* c = go->addComponent<engine::CapsuleCollider>();
    c->setCenter(vec3(0, 0.95f, 0));
    c->setRadius(0.28f);
    c->setHeight(1.95f);
    go->addComponent<GirlAnimations>();
    return go;
  }
  /// A frame for the new objects to wake; the eyes see the world as it stands between frames.
  void settle() {
    h.step();
    engine::Physics::syncTransforms();
  }
  testkit::Harness h;
  const vec3 eye{0, 1.5f, 0};
  const vec3 ahead{0, 0, 1};
};

TEST_F(EyesTest, TheNextTargetIsTheNearestInClearViewAndNeverTheBystander) {
  GameObject* hidden = bottle("Hidden", {0, 1.5f, 10});
  wall({0, 1.5f, 8}, {0.6f, 2, 0.2f});
  GameObject* near = bottle("Near", {3, 1.5f, 15});
  GameObject* far = bottle("Far", {-3, 1.5f, 25});
  GameObject* behind = bottle("Behind", {0, 1.5f, -5});
  GameObject* girl = bystander({6, 0, 12});
  settle();
  const std::vector<GameObject*> all{hidden, near, far, behind, girl};

  auto pick = app::bot::chooseTarget(all, eye, ahead, 55);
  ASSERT_TRUE(pick);
  EXPECT_EQ(pick->target.get(), near) << "the nearer one behind the wall is not seen";
  EXPECT_NEAR(pick->distance, glm::distance(eye, vec3(3, 1.5f, 15)), 0.01f);

  pick = app::bot::chooseTarget(all, eye, ahead, 55, {near});
  ASSERT_TRUE(pick);
  EXPECT_EQ(pick->target.get(), far) << "one tried and skipped gives way to the next";

  pick = app::bot::chooseTarget(all, eye, ahead, 180, {near, far});
  ASSERT_TRUE(pick);
  EXPECT_EQ(pick->target.get(), behind) << "turning round finds the one behind";

  EXPECT_FALSE(app::bot::chooseTarget({girl, hidden}, eye, ahead, 180)) << "never the bystander";
}

TEST_F(EyesTest, TheBystanderNearTheLineOfFireOrBehindTheTargetHoldsTheShot) {
  bottle("Bottle", {0, 1.5f, 20});
  GameObject* girl = bystander({0.45f, 0, 24});  // just behind the bottle, a little aside
  settle();
  const vec3 atBottle = glm::normalize(vec3(0, 1.5f, 20) - eye);
  EXPECT_TRUE(app::bot::bystanderInLine(eye, atBottle, 20 + 25)) << "a bullet resolves her in the same stretch";
  EXPECT_FALSE(app::bot::bystanderInLine(eye, atBottle, 20 - 1)) << "short of her";
  girl->transform().setPosition({4, 0, 24});
  settle();
  EXPECT_FALSE(app::bot::bystanderInLine(eye, atBottle, 20 + 25));
}

TEST_F(EyesTest, APartlyHiddenTargetIsAimedAtWhereItShows) {
  GameObject* b = bottle("Bottle", {0, 1.5f, 10});
  wall({0, 1.5f, 8}, {2, 0.05f, 0.2f});  // a thin rail across the bottle's middle
  settle();
  const auto s = app::bot::sight(*b, eye);
  ASSERT_TRUE(s);
  EXPECT_TRUE(s->visible);
  EXPECT_TRUE(app::bot::inClearView(*b, eye, s->point));
  EXPECT_GT(glm::distance(s->point, vec3(0, 1.5f, 10)), 0.01f) << "not its hidden middle";
  b->getComponent<BreakableObject>()->ApplyDamage(1);
  EXPECT_FALSE(app::bot::sight(*b, eye)) << "a broken bottle is no target";
}

// [SECTION] Whole levels

struct BotLevelTest : ::testing::Test {
  BotLevelTest() {
    dir = fs::temp_directory_path() / ("shardshot-bot-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    engine::Paths::setDataDir(dir.string());
    if (const char* src = std::getenv("SHARDSHOT_SOURCE_DIR")) engine::Paths::setAssetsDir(std::string(src) + "/assets");
    h.engine().randomEngine().seed(1);
    registerGameScenes(h.engine().scenes());
  }
  ~BotLevelTest() override {
    engine::Paths::setDataDir("");
    fs::remove_all(dir);
    GlobalScripts::CurrLevelIndex = 0;
    ModeWiseLvlSelection::currentMode = 0;
    TimeController::isTimeOver = false;
  }
  /// Enters a level as its press does and lets the bot play it to its end (at most 10 game minutes).
  app::bot::LevelResult play(int level, const std::function<void()>& before = {}) {
    EXPECT_TRUE(enterLevelAsPressed(level));
    h.step(2);
    if (before) before();
    app::bot::LevelPlayer player(level);
    for (frames = 0; frames < 60 * 600 && player.tick(); ++frames) h.step();
    EXPECT_FALSE(player.tick()) << "the bot came to an end";
    return player.result();
  }
  fs::path dir;
  testkit::Harness h;
  int frames = 0;  // of the last play
};

TEST_F(BotLevelTest, EveryLevelIsWonByInputAloneWithItsBulletsInsideItsTime) {
  for (int level = 1; level <= 50; ++level) {
    SCOPED_TRACE("level " + std::to_string(level));
    engine::Settings::deleteAll();
    double limit = 0;
    const app::bot::LevelResult r = play(level, [&] { limit = engine::findObjectOfType<TimeController>()->timeToCompleteLevel; });
    std::printf("%s\n", app::bot::describe(r).c_str());
    EXPECT_TRUE(r.won) << r.gaveUp;
    if (!isFlightLevel(level)) {
      EXPECT_LE(r.shots, r.bullets);  // a flight's guns have no level count
    }
    EXPECT_EQ(r.targetsHit, r.targets);
    EXPECT_LT(r.gameSeconds, limit);
    EXPECT_EQ(engine::Settings::getInt("coinscore"), 200);
    for (const GirlAnimations* girl : engine::findObjectsOfType<GirlAnimations>()) EXPECT_NE(girl->move, GirlAnimations::kDead);
  }
}

// The bullet camera holds game time while it rides: the bot taps it away, so a level with
// it on takes hardly more frames than with it off.
TEST_F(BotLevelTest, TheBulletCameraIsSkippedWithATap) {
  const app::bot::LevelResult off = play(2);
  const int framesOff = frames;
  AimingSettings::setBulletCameraOn(true);
  const app::bot::LevelResult on = play(2);
  EXPECT_TRUE(off.won);
  EXPECT_TRUE(on.won) << on.gaveUp;
  EXPECT_LT(frames, framesOff + 10 * on.shots);
}

TEST_F(BotLevelTest, ALevelThatCannotBeWonIsReportedLost) {
  // Three bottles and one bullet: the gun runs dry with targets left and the level fails.
  const app::bot::LevelResult r = play(1, [] { Gun::instance->Clip = 1; });
  EXPECT_FALSE(r.won);
  EXPECT_EQ(r.bullets, 1);
  EXPECT_EQ(r.shots, 1);
  EXPECT_EQ(r.targetsHit, 1);
  EXPECT_TRUE(r.gaveUp.empty()) << "the level's own failure dialog ended it";
}

TEST_F(BotLevelTest, TheBotGivesUpWhenNoResultEverComes) {
  // Nothing can be hit and no countdown runs out: the bot stops on its own and says why.
  const app::bot::LevelResult r = play(2, [] {
    for (BreakableObject* t : engine::findObjectsOfType<BreakableObject>()) t->gameObject().setActive(false);
    engine::findObjectOfType<TimeController>()->setEnabled(false);
  });
  EXPECT_FALSE(r.won);
  EXPECT_EQ(r.shots, 0);
  EXPECT_FALSE(r.gaveUp.empty());
}

}  // namespace
