// Every level can be won with its own bullets inside its time by shooting, and lost by
// each of its failure paths; and the flow from start-up through the menus to the next level.

#include "tests/game/scenes/SceneFixture.h"

namespace scenetest {
namespace {

using engine::GameObject;
using engine::Settings;

/// The level's kill targets and, for archery levels, an archery face, as the copy made them.
struct Aim {
  std::vector<GameObject*> kills;
  GameObject* archery = nullptr;
};

Aim aimsOf(int level) {
  Aim a;
  for (const AssociatedObject& o : ObjectiveHandler::instance->AllObjectives[level - 1].All[0].AsociatedObjects)
    a.kills.push_back(o.AObject.get());
  for (PlaceholderTarget* t : engine::findObjectsOfType<PlaceholderTarget>())
    if (t->kind == PlaceholderTarget::Kind::Archery) a.archery = &t->gameObject();
  return a;
}

TEST_F(SceneTest, EveryLevelIsWonWithItsBulletsInsideItsTime) {
  for (int L = 1; L <= 50; ++L) {
    SCOPED_TRACE("level " + std::to_string(L));
    Settings::deleteAll();
    enterLevel(L);
    const int bullets = gun().Clip;
    const double limit = static_cast<double>(TimeController::isTimeOver ? 0 : engine::findObjectOfType<TimeController>()->timeToCompleteLevel);
    ASSERT_TRUE(h->press("PlayButton"));
    const double start = engine::Time::time();
    ASSERT_TRUE(h->stepUntil([] { return ObjectiveHandler::instance->Started; }, 10));
    const Aim aim = aimsOf(L);
    ASSERT_EQ(static_cast<int>(aim.kills.size()), ObjectiveHandler::instance->Enemies);
    const int goal = ModeWiseLvlSelection::currentMode == 8 ? levels().hitArcherTargetLvlWise[L - 1] : 0;
    if (goal > 0) {
      ASSERT_NE(aim.archery, nullptr);
    }
    // One shot a second: the archery goal first, then the bottles, as a careful player would.
    for (int i = 0; i < goal; ++i) {
      h->stepSeconds(1);
      shootAt(*aim.archery, engine::vec3(0));
    }
    for (GameObject* target : aim.kills) {
      h->stepSeconds(1);
      shootAt(*target);
      EXPECT_TRUE(target->getComponent<PlaceholderTarget>()->broken) << target->name();
    }
    const double used = engine::Time::time() - start;
    ASSERT_TRUE(h->stepUntil([this] { return shown("SuccessPanel"); }, 2));
    EXPECT_FALSE(shown("FailedPanel"));
    EXPECT_EQ(gun().Clip, bullets - goal - static_cast<int>(aim.kills.size()));
    EXPECT_GE(gun().Clip, 0);
    EXPECT_LT(used, limit);
    EXPECT_EQ(Settings::getInt("coinscore"), 200);
  }
}

TEST_F(SceneTest, ALevelIsLostWhenTimeRunsOut) {
  enterLevel(1);
  ASSERT_TRUE(h->press("PlayButton"));
  const float limit = static_cast<float>(data().timeToCompleteLevels[0]);
  h->stepSeconds(limit - 1);
  EXPECT_FALSE(shown("FailedPanel"));
  ASSERT_TRUE(h->stepUntil([this] { return shown("FailedPanel"); }, 2));
  EXPECT_TRUE(shown("TimeUpText"));
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
  EXPECT_FALSE(shown("PauseBtn"));
}

TEST_F(SceneTest, ALevelIsLostWhenTheBulletsRunOutWithTargetsLeft) {
  enterLevel(2);
  ASSERT_TRUE(h->press("PlayButton"));
  ASSERT_TRUE(h->stepUntil([] { return ObjectiveHandler::instance->Started; }, 10));
  const int bullets = gun().Clip;
  for (int i = 0; i < bullets; ++i) {
    EXPECT_FALSE(shown("FailedPanel"));
    gun().fireAt(engine::vec2(5, 5));  // into the ground at the corner: a miss
    h->step(1);
  }
  EXPECT_TRUE(shown("FailedPanel"));
  EXPECT_FALSE(gun().fireAt(engine::vec2(640, 360)));
}

TEST_F(SceneTest, HittingTheBystanderFailsTheLevelTwoSecondsLater) {
  enterLevel(1);
  ASSERT_TRUE(h->press("PlayButton"));
  h->stepSeconds(3);
  GameObject* girl = levels().GirlObject.get();
  shootAt(*girl, engine::vec3(0, 0.9f, 0));
  h->stepSeconds(1.9);
  EXPECT_FALSE(shown("FailedPanel"));
  h->stepSeconds(0.2);
  EXPECT_TRUE(shown("FailedPanel"));
}

TEST_F(SceneTest, TheFlowRunsFromStartUpToTheNextLevelAndBackToTheMenu) {
  h->load("StartUp");
  h->step(1);
  ASSERT_TRUE(h->press("NextButton"));
  h->step(1);
  EXPECT_EQ(h->engine().scenes().activeName(), "MainMenu_LS6");
  ASSERT_TRUE(h->press("NextButton"));
  h->step(1);
  EXPECT_EQ(h->engine().scenes().activeName(), "Mission_LS6");
  EXPECT_EQ(Settings::getInt("mode2_currentLvl"), 1);
  EXPECT_FALSE(h->press("Level2")) << "locked until level 1 is won";
  ASSERT_TRUE(h->press("Level1"));
  h->step(1);
  EXPECT_EQ(h->engine().scenes().activeName(), "GunSelection");
  EXPECT_EQ(Settings::getInt("CurrentLevel"), 1);
  EXPECT_EQ(Settings::getInt("CurrentMode"), 1);
  EXPECT_EQ(ModeWiseLvlSelection::mode1_CurrentLvl, 1);
  ASSERT_TRUE(h->press("PlayButton"));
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
  for (GameObject* t : aimsOf(1).kills) {
    h->stepSeconds(0.5);
    shootAt(*t);
  }
  ASSERT_TRUE(h->stepUntil([this] { return shown("SuccessPanel"); }, 2));
  EXPECT_EQ(Settings::getInt("mode1_currentLvl"), 2);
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
  h->step(1);
  EXPECT_EQ(h->engine().scenes().activeName(), "MainMenu_LS6");
  EXPECT_EQ(engine::Time::timeScale(), 1.0f) << "the menu does not stay frozen";
  ASSERT_TRUE(h->press("NextButton"));
  h->step(1);
  EXPECT_TRUE(h->press("Level2")) << "level 2 of mode 1 is open now";
}

}  // namespace
}  // namespace scenetest
