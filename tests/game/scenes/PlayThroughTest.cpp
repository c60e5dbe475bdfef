// Every level can be lost by each of its failure paths (the bot, in tests/app/bot, wins each
// one); and the flow from start-up through the menus to the next level.

#include <cstdio>

#include "game/shooting/BreakableObject.h"
#include "game/shooting/ForArcheryTarget.h"
#include "game/shooting/GirlAnimations.h"
#include "tests/game/scenes/SceneFixture.h"

namespace scenetest {
namespace {

using engine::GameObject;
using engine::Settings;

/// The level's kill targets and, for archery levels, an archery face, as the copy made them.
struct Aim {
  std::vector<engine::Ref<GameObject>> kills;
  GameObject* archery = nullptr;
};

Aim aimsOf(int level) {
  Aim a;
  for (const AssociatedObject& o : ObjectiveHandler::instance->AllObjectives[level - 1].All[0].AsociatedObjects)
    a.kills.push_back(o.AObject);
  for (ForArcheryTarget* t : engine::findObjectsOfType<ForArcheryTarget>()) a.archery = &t->gameObject();
  return a;
}

/// A target is done once it broke (a broken bottle is removed a moment later).
bool broken(const engine::Ref<GameObject>& target) {
  const GameObject* t = target.get();
  if (!t) return true;
  if (const auto* bottle = t->getComponent<BreakableObject>()) return bottle->broken;
  return false;
}

/// Where on a target the crosshair goes, and how wide it is around that point (metres).
std::pair<engine::vec3, float> aimPointOf(GameObject& target) {
  if (target.getComponent<BreakableObject>()) return {engine::vec3(0, 0.15f, 0), 0.05f};
  return {engine::vec3(0), 0.43f};  // an archery face: the bull's-eye
}

/// Shoots by input alone until the target breaks; returns the shots it took.
int breakIt(SceneTest& test, const engine::Ref<GameObject>& target) {
  int shots = 0;
  for (int attempt = 0; attempt < 3 && !broken(target); ++attempt) {
    const auto [lift, radius] = aimPointOf(*target.get());
    if (test.shootAt(*target.get(), lift, test.toleranceFor(*target.get(), radius))) ++shots;
  }
  return shots;
}

bool bystanderDead(const LevelManger& levels) {
  const GameObject* girl = levels.GirlObject.get();
  const GirlAnimations* g = girl ? girl->getComponent<GirlAnimations>() : nullptr;
  return g && g->move == GirlAnimations::kDead;
}

/// Presses Play and steps until the objectives have started.
void play(SceneTest& test) {
  ASSERT_TRUE(test.h->press("PlayButton"));
  ASSERT_TRUE(test.h->stepUntil([] { return ObjectiveHandler::instance->Started; }, 10));
}

TEST_F(SceneTest, ALevelIsLostWhenTimeRunsOut) {
  enterLevel(1);
  ASSERT_TRUE(h->press("PlayButton"));
  const float limit = static_cast<float>(data().timeToCompleteLevels[0]);
  h->stepSeconds(limit - 1);
  EXPECT_FALSE(shown("FailedPanel"));
  ASSERT_TRUE(h->stepUntil([this] { return shown("FailedPanel"); }, 2));
  EXPECT_TRUE(shown("TimeUpText"));
  EXPECT_EQ(failureReason(), "Time ran out");
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
  EXPECT_FALSE(shown("PauseBtn"));
}

TEST_F(SceneTest, ALevelIsLostWhenTheBulletsRunOutWithTargetsLeft) {
  enterLevel(2);
  play(*this);
  const int bullets = gun().Clip;
  // Every shot into the empty sky above the range: a miss each time.
  GameObject* sky = GameObject::create("SkyPoint");
  sky->transform().setPosition(look().FPSCamera->transform().position() + engine::vec3(0, 60, 100));
  for (int i = 0; i < bullets; ++i) {
    EXPECT_FALSE(shown("FailedPanel")) << "shot " << i;
    ASSERT_TRUE(shootAt(*sky, engine::vec3(0), 1.0f)) << "shot " << i;
  }
  ASSERT_TRUE(h->stepUntil([this] { return shown("FailedPanel"); }, 3));
  EXPECT_EQ(gun().Clip, 0);
  EXPECT_EQ(ObjectiveHandler::instance->Enemies, 5);
  EXPECT_EQ(failureReason(), "Out of bullets");
}

TEST_F(SceneTest, HittingTheBystanderFailsTheLevelTwoSecondsLater) {
  enterLevel(1);
  play(*this);
  GameObject* girl = levels().GirlObject.get();
  ASSERT_TRUE(shootAt(*girl, engine::vec3(0, 1.1f, 0), 0.2f));
  ASSERT_TRUE(h->stepUntil([this] { return bystanderDead(levels()); }, 0.5));
  h->stepSeconds(1.8);
  EXPECT_FALSE(shown("FailedPanel"));
  h->stepSeconds(0.3);
  EXPECT_TRUE(shown("FailedPanel"));
  EXPECT_EQ(failureReason(), "You hit the bystander");
}

TEST_F(SceneTest, ATapNeitherRaisesTheScopeNorFiresAndPanelsTakeTouchShootingAway) {
  enterLevel(1);
  play(*this);
  h->tap(640, 360);
  h->step(5);
  EXPECT_FALSE(Gun::Zooming);
  EXPECT_EQ(gun().AmmoIn, 1);
  ASSERT_TRUE(h->press("PauseBtn"));
  h->step();
  EXPECT_FALSE(trigger().ShootingUsingTouch);
  EXPECT_FALSE(shown("SniperControls"));
  ASSERT_TRUE(h->press("ResumeBtn"));
  h->step();
  EXPECT_TRUE(shown("SniperControls")) << "resuming brings the drag zone and the scope slider back";
  EXPECT_FALSE(trigger().ShootingUsingTouch) << "not at once: the press that closed the panel must not fire";
  h->stepSeconds(1.6);
  EXPECT_TRUE(trigger().ShootingUsingTouch);
}

TEST_F(SceneTest, TheFlowRunsFromStartUpToTheNextLevelAndBackToTheMenu) {
  // On the selection screen: a mode card, Next, and the 6 s loading panel before its levels.
  auto openMode = [this](int mode) {
    ASSERT_TRUE(h->press("ModeButton" + std::to_string(mode)));
    ASSERT_TRUE(h->press("NextButton"));
    h->stepSeconds(6.1);
    ASSERT_TRUE(shown(("LevelPanel" + std::to_string(mode)).c_str()));
  };
  h->load("StartUp");
  h->step(1);
  ASSERT_TRUE(h->press("AgreeButton"));
  ASSERT_TRUE(h->stepUntil([this] { return h->engine().scenes().activeName() == "MainMenu_LS6"; }, 21));
  ASSERT_TRUE(h->press("PlayButton"));
  h->step(1);
  EXPECT_EQ(h->engine().scenes().activeName(), "Mission_LS6");
  openMode(1);
  EXPECT_EQ(Settings::getInt("mode2_currentLvl"), 1);
  EXPECT_FALSE(h->press("Level2")) << "locked until level 1 is won";
  ASSERT_TRUE(h->press("Level1"));
  h->step(1);
  EXPECT_EQ(h->engine().scenes().activeName(), "GunSelection");
  EXPECT_EQ(Settings::getInt("CurrentLevel"), 1);
  EXPECT_EQ(Settings::getInt("CurrentMode"), 1);
  EXPECT_EQ(ModeWiseLvlSelection::mode1_CurrentLvl, 1);
  ASSERT_TRUE(h->press("PlayButton"));
  h->stepSeconds(6.05);  // the weapon screen's loading panel
  h->step(3);  // the load, the scene's first frame, the freeze behind Play
  EXPECT_EQ(h->engine().scenes().activeName(), "GamePlay_LS6");
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
  ASSERT_TRUE(h->press("PlayButton"));
  EXPECT_FALSE(shown("PlayPanel")) << "the Play control hides itself";

  // Pause and resume.
  ASSERT_TRUE(h->press("PauseBtn"));
  h->step(1);
  EXPECT_TRUE(shown("PausedPanel"));
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
  ASSERT_TRUE(h->press("ResumeBtn"));
  h->step(1);
  EXPECT_FALSE(shown("PausedPanel"));
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);

  // Win level 1, then Next.
  ASSERT_TRUE(h->stepUntil([] { return ObjectiveHandler::instance->Started; }, 10));
  h->stepSeconds(1.6);  // touch shooting comes back after the pause panel closed
  for (const engine::Ref<GameObject>& t : aimsOf(1).kills) breakIt(*this, t);
  ASSERT_TRUE(h->stepUntil([this] { return shown("SuccessPanel"); }, 2));
  EXPECT_EQ(Settings::getInt("mode1_currentLvl"), 2);
  EXPECT_TRUE(h->logged("Levels_1")) << "the selection screen opened the first entry of the flat list";
  EXPECT_EQ(engine::findObjectOfType<GameDialogs_LS6>()->Coins->text, "200");
  ASSERT_TRUE(h->press("NextBtn"));
  h->step(3);
  EXPECT_EQ(Settings::getInt("CurrentLevel"), 2);
  EXPECT_EQ(GlobalScripts::CurrLevelIndex, 1);
  EXPECT_EQ(ModeWiseLvlSelection::mode1_CurrentLvl, 2);
  EXPECT_EQ(levels().textStatment->text, "Shoot 5 bottles");

  // Restart from the pause panel, twice: one reload, the same level.
  ASSERT_TRUE(h->press("PlayButton"));
  ASSERT_TRUE(h->press("PauseBtn"));
  ASSERT_TRUE(h->press("RestartBtn"));
  ASSERT_TRUE(h->press("RestartBtn"));
  ASSERT_TRUE(h->stepUntil([this] { return shown("PlayPanel"); }, 1)) << "the level waits behind Play again";
  EXPECT_EQ(Settings::getInt("CurrentLevel"), 2);
  ASSERT_TRUE(h->press("PlayButton"));
  ASSERT_TRUE(h->press("PauseBtn"));
  ASSERT_TRUE(h->press("MainMenuBtn"));
  h->step(2);  // the change, then the menu's start
  EXPECT_EQ(h->engine().scenes().activeName(), "MainMenu_LS6");
  EXPECT_EQ(engine::Time::timeScale(), 1.0f) << "the menu does not stay frozen";
  ASSERT_TRUE(h->press("PlayButton"));
  h->step(1);
  openMode(1);
  EXPECT_TRUE(h->press("Level2")) << "level 2 of mode 1 is open now";
}

// The ground and the props are solid: a shot that misses every target stops where it strikes
// and raises dust there, instead of flying on through the ground.
TEST_F(SceneTest, AMissedShotStrikesTheGroundAndRaisesDust) {
  Settings::deleteAll();
  enterLevel(1);
  play(*this);
  const engine::Transform& cam = look().FPSCamera->transform();
  engine::vec3 forward = cam.forward();
  forward.y = 0;
  forward = glm::normalize(forward);
  const engine::vec3 side = glm::normalize(glm::cross(forward, engine::vec3(0, 1, 0)));
  // Well clear of the table and its bottles.
  engine::vec3 spot = cam.position() + forward * 6.0f + side * 3.0f;
  spot.y = 0;
  GameObject* mark = GameObject::create("GroundMark");
  mark->transform().setPosition(spot);

  ASSERT_TRUE(shootAt(*mark, engine::vec3(0), 1.0f));
  const std::vector<AS_Bullet*> bullets = engine::findObjectsOfType<AS_Bullet>();
  ASSERT_EQ(bullets.size(), 1u);
  EXPECT_TRUE(bullets[0]->destroyed) << "the bullet stopped at the ground";
  EXPECT_EQ(bullets[0]->hitcount, 1);
  GameObject* dust = GameObject::find("ImpactDust");
  ASSERT_NE(dust, nullptr);
  EXPECT_LT(glm::distance(dust->transform().position(), spot), 0.5f);
  for (const BreakableObject* t : engine::findObjectsOfType<BreakableObject>()) EXPECT_FALSE(t->broken);
}

// After Restart or Next the level waits behind Play with the crosshair off, as it was left
// by the panel; Play brings it back.
TEST_F(SceneTest, AfterRestartOrNextTheCrosshairWaitsForPlay) {
  for (const std::string way : {"restart", "next"}) {
    SCOPED_TRACE(way);
    enterLevel(1);
    play(*this);
    if (way == "restart") {
      ASSERT_TRUE(h->press("PauseBtn"));
      ASSERT_TRUE(h->press("RestartBtn"));
    } else {
      for (std::size_t i = aimsOf(1).kills.size(); i > 0; --i) ObjectiveHandler::instance->EnemyKilled();
      ASSERT_TRUE(h->stepUntil([this] { return shown("SuccessPanel"); }, 2));
      ASSERT_TRUE(h->press("NextBtn"));
    }
    ASSERT_TRUE(h->stepUntil([this] { return shown("PlayPanel"); }, 1));
    h->step(2);
    EXPECT_FALSE(Gun::drawGui) << "no crosshair while the level waits behind Play";
    ASSERT_TRUE(h->press("PlayButton"));
    EXPECT_TRUE(Gun::drawGui);
  }
}

// Next from a mode's last level goes on into the following mode as that mode's first level:
// it plays by that mode's rules (the archery goal and counter) and its win opens that mode's
// second level.
TEST_F(SceneTest, NextFromAModesLastLevelPlaysAndUnlocksTheFollowingMode) {
  struct Case {
    int last, mode;
  };
  for (const Case c : {Case{10, 2}, Case{45, 8}}) {
    SCOPED_TRACE("level " + std::to_string(c.last));
    enterLevel(c.last);
    play(*this);
    for (int i = 0; i < 20; ++i) ObjectiveHandler::instance->EnemyKilled();
    ASSERT_TRUE(h->stepUntil([this] { return shown("SuccessPanel"); }, 3));
    ASSERT_TRUE(h->press("NextBtn"));
    ASSERT_TRUE(h->stepUntil([this] { return shown("PlayPanel"); }, 2));
    EXPECT_EQ(Settings::getInt("CurrentLevel"), c.last + 1);
    EXPECT_EQ(ModeWiseLvlSelection::currentMode, c.mode);
    EXPECT_EQ(*ModeWiseLvlSelection::modePosition(c.mode), 1);
    EXPECT_EQ(Settings::getInt("mode" + std::to_string(c.mode)), 1);
    EXPECT_FALSE(testkit::Harness::logged("plays the objectives and time of level index"));
    EXPECT_EQ(GameDialogs_LS6::instance->archerTargetCountObj->activeSelf(), c.mode == 8);
    const int before = Settings::getInt(ModeWiseLvlSelection::unlockKey(c.mode));
    ASSERT_EQ(before, 1);
    GameDialogs_LS6::instance->Dia_Success();
    EXPECT_EQ(Settings::getInt(ModeWiseLvlSelection::unlockKey(c.mode)), 2) << "the new mode's second level opens";
  }
}

}  // namespace
}  // namespace scenetest
