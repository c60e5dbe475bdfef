// The end of an attempt: which dialog wins, the coin reward, the unlock of the mode's next
// level, the save point, and the next-level control.

#include "tests/game/gameplay/GameplayFixture.h"

namespace gameplaytest {
namespace {

using engine::Settings;

TEST_F(GameplayTest, TheSceneStartsFrozenBehindPlayAndPlayRunsTheCountdown) {
  enter(4);
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
  EXPECT_TRUE(s.playButton->activeSelf());
  EXPECT_TRUE(s.pauseBtn->activeSelf());
  // Two seconds of frames must leave this value untouched while the game is frozen. After
  // StartGame() one second takes off one second, within about a frame.
  const float frozen = s.timer->timeToCompleteLevel;
  h->stepSeconds(2);
  EXPECT_EQ(s.timer->timeToCompleteLevel, frozen);
  s.controller->StartGame();
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  h->stepSeconds(1);
  EXPECT_NEAR(s.timer->timeToCompleteLevel, frozen - 1.0f, 0.02f);
}

TEST_F(GameplayTest, SuccessOpensOneSecondAfterTheObjectiveAndPaysOnce) {
  enter(4);
  play();
  for (int i = 0; i < 3; ++i) s.objectives->EnemyKilled();
  EXPECT_FALSE(s.pauseBtn->activeSelf()) << "the pause control goes at once";
  // The two steps bracket the delay: no panel at 0.95 s, the panel at 1.05 s.
  h->stepSeconds(0.95);
  EXPECT_FALSE(s.success->activeSelf());
  h->stepSeconds(0.1);
  EXPECT_TRUE(s.success->activeSelf());
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
  EXPECT_EQ(Settings::getInt("coinscore"), 200);
  EXPECT_EQ(s.coins->text, "200");
  s.objectives->EnemyKilled();  // a report after the objectives are used up
  h->stepSeconds(2);
  EXPECT_EQ(Settings::getInt("coinscore"), 200);
}

// Success and failure compete for one dialog. The first to arrive takes the panel, but the coins
// of a late success are still added, because they are counted before the check that blocks a
// second dialog.
TEST_F(GameplayTest, TheFirstOfSuccessAndFailureWinsAndCoinsAreCountedBeforeTheGuard) {
  Settings::setInt("mode1", 1);
  Settings::setInt("mode1_currentLvl", 4);
  Settings::setInt("coinscore", 1000);
  enter(4, 1, 4);
  play();
  // Time runs out 0.5 s before the success dialog would have been shown.
  for (int i = 0; i < 3; ++i) s.objectives->EnemyKilled();
  // Success is now halfway through its one-second delay, so the failure with no delay overtakes
  // it.
  h->stepSeconds(0.5);
  s.controller->OnFailAfter(0);
  h->step(1);
  EXPECT_TRUE(s.failed->activeSelf());
  EXPECT_FALSE(s.success->activeSelf());
  // The delayed success call arrives once the game runs again: coins, but no panel and no unlock.
  engine::Time::setTimeScale(1);
  h->stepSeconds(1);
  EXPECT_FALSE(s.success->activeSelf());
  // 1000 + 200 coins. The unlock count stays at 4 although position 4 matches it, so the unlock
  // lies behind the guard and the reward before it.
  EXPECT_EQ(Settings::getInt("coinscore"), 1200);
  EXPECT_EQ(Settings::getInt("mode1_currentLvl"), 4);
  s.controller->OnFail();  // repeated failure reports change nothing
  EXPECT_TRUE(s.failed->activeSelf());
}

TEST_F(GameplayTest, SuccessFirstKeepsTheFailurePanelAway) {
  enter(4);
  play();
  // Called directly, OnSuccess() has no delay, so the failures that follow always come second.
  s.controller->OnSuccess();
  for (int i = 0; i < 5; ++i) s.controller->OnFail();
  h->step(2);
  EXPECT_TRUE(s.success->activeSelf());
  EXPECT_FALSE(s.failed->activeSelf());
}

struct UnlockCase {
  const char* what;
  std::vector<int> flags;                      // modes whose flag reads 1
  std::vector<std::pair<int, int>> positions;  // mode, 1-based position of the level played
  std::vector<std::pair<int, int>> stored;     // mode, stored unlock count
  int currentLevel;
  std::vector<std::pair<int, int>> expect;     // mode, unlock count afterwards
};

TEST_F(GameplayTest, TheNextLevelOpensOnlyWhenThePositionEqualsTheStoredCount) {
  // A win raises the count of the mode whose flag reads 1, and only if the position played equals
  // that count: 4 against 4 gives 5, 4 against 6 stays 6. With every flag set, modes 1 and 5 both
  // match, yet mode 1 alone moves from 2 to 3. Without a flag, or with level 51, no count changes.
  const UnlockCase cases[] = {
      {"highest open level of mode 3", {3}, {{3, 4}}, {{3, 4}}, 18, {{3, 5}}},
      {"a lower level of mode 3", {3}, {{3, 4}}, {{3, 6}}, 18, {{3, 6}}},
      {"mode 2, position 3 of 3", {2}, {{2, 3}}, {{2, 3}}, 13, {{2, 4}}},
      {"mode 2, position 2 of 3", {2}, {{2, 2}}, {{2, 3}}, 12, {{2, 3}}},
      {"all eight flags: only mode 1 can rise", {1, 2, 3, 4, 5, 6, 7, 8}, {{1, 2}, {5, 2}}, {{1, 2}, {5, 2}}, 27,
       {{1, 3}, {5, 2}}},
      {"no flag reads 1", {}, {{4, 1}}, {{4, 1}}, 21, {{4, 1}}},
      {"CurrentLevel outside 1..50", {6}, {{6, 1}}, {{6, 1}}, 51, {{6, 1}}},
  };
  for (const UnlockCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Clears the flags, counts and coins of the previous row; the fixed 200 coins expected below
    // depend on it.
    Settings::deleteAll();
    resetRunValues();
    for (int f : c.flags) Settings::setInt("mode" + std::to_string(f), 1);
    for (auto [mode, count] : c.stored) Settings::setInt("mode" + std::to_string(mode) + "_currentLvl", count);
    enter(c.currentLevel, 0);
    // Written after enter(), so these are the positions Dia_Success() finds at the moment of the
    // win.
    for (auto [mode, position] : c.positions) *ModeWiseLvlSelection::modePosition(mode) = position;
    s.dialogs->Dia_Success();
    EXPECT_TRUE(s.success->activeSelf());
    // The reward doesn't depend on the unlock: it is paid in every row, even for level 51.
    EXPECT_EQ(Settings::getInt("coinscore"), 200);
    for (auto [mode, count] : c.expect)
      EXPECT_EQ(Settings::getInt("mode" + std::to_string(mode) + "_currentLvl"), count) << "mode " << mode;
  }
}

TEST_F(GameplayTest, WinningTheFurthestOpenLevelSavesBeforeTheUnlock) {
  Settings::setInt("mode1", 1);
  Settings::setInt("mode1_currentLvl", 7);
  // LevelOpen equals the level played, and this match is what makes the win a save point.
  Settings::setInt("LevelOpen", 7);
  enter(7, 1, 7);
  s.dialogs->Dia_Success();
  EXPECT_EQ(Settings::getInt("mode1_currentLvl"), 8);
  // A second store reads the file itself, whereas Settings answers from the running game. The
  // count is 8 there but still 7 on disk, which shows the order of saving and unlocking.
  const engine::SettingsStore onDisk(settingsFile());
  EXPECT_EQ(onDisk.getInt("coinscore"), 200) << "the reward is made durable";
  EXPECT_EQ(onDisk.getInt("mode1_currentLvl"), 7) << "the save comes before the unlock";
}

TEST_F(GameplayTest, WinningAnotherLevelIsNotASavePoint) {
  Settings::setInt("mode1", 1);
  Settings::setInt("mode1_currentLvl", 7);
  // Level 7 is won while LevelOpen is 3, so nothing is written: the coins exist only in the
  // running game and the file has no such key.
  Settings::setInt("LevelOpen", 3);
  enter(7, 1, 7);
  s.dialogs->Dia_Success();
  EXPECT_FALSE(engine::SettingsStore(settingsFile()).hasKey("coinscore"));
}

TEST_F(GameplayTest, NextAdvancesLevelIndexAndModePositionAndReloadsTheLevel) {
  enter(12, 2, 2);
  const int before = builds;
  s.dialogs->Dia_Success();
  s.controller->OnTapNext();
  // Checked before the next frame: the dialog had frozen time, and OnTapNext() releases it itself.
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  h->step(1);
  // Three values move together: the level from 12 to 13, its index from 11 to 12 and the position
  // in mode 2 from 2 to 3. If one lagged behind, the reloaded scene would mix two levels.
  EXPECT_EQ(Settings::getInt("CurrentLevel"), 13);
  EXPECT_EQ(engine::SettingsStore(settingsFile()).getInt("CurrentLevel"), 13);
  EXPECT_EQ(GlobalScripts::CurrLevelIndex, 12);
  EXPECT_EQ(ModeWiseLvlSelection::mode2_CurrentLvl, 3);
  EXPECT_EQ(builds, before + 1);
  EXPECT_EQ(h->engine().scenes().activeName(), "GamePlay_LS6");
}

// Level 50 is the last, so the next-level control goes to the selection scene and must not store
// 51, which lies outside the valid range.
TEST_F(GameplayTest, NextAfterLevelFiftyOpensTheSelectionAndLeavesFifty) {
  enter(50, 8, 5);
  s.dialogs->Dia_Success();
  s.controller->OnTapNext();
  h->step(1);
  EXPECT_EQ(h->engine().scenes().activeName(), "Mission_LS6");
  EXPECT_EQ(Settings::getInt("CurrentLevel"), 50);
  EXPECT_EQ(engine::SettingsStore(settingsFile()).getInt("CurrentLevel"), 50);
}

TEST_F(GameplayTest, RestartPressedTwiceLoadsOnce) {
  enter(4);
  play();
  s.controller->OnTapPause();
  const int before = builds;
  s.controller->OnTapRestart();
  s.controller->OnTapRestart();
  h->step(1);
  s.controller->OnTapRestart();  // still the old scene when the load is a frame late
  // The further frames give a second load the time to show up in the build count.
  h->step(4);
  EXPECT_EQ(builds, before + 1);
  EXPECT_EQ(engine::Time::timeScale(), 0.0f) << "the new attempt waits behind Play again";
  // `s` was refilled by the reload, so this asks the new controller, whose restart control has to
  // work again.
  EXPECT_FALSE(s.controller->restart);
}

TEST_F(GameplayTest, PauseAndResume) {
  enter(4);
  play();
  s.controller->OnTapPause();
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
  EXPECT_TRUE(s.paused->activeSelf());
  // The pause control hides while the game is paused and comes back on resume.
  EXPECT_FALSE(s.pauseBtn->activeSelf());
  s.controller->OnTapResume();
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_TRUE(s.pauseBtn->activeSelf());
  EXPECT_TRUE(s.paused->activeSelf()) << "without GameControls the scene's resume control closes the panel";
  s.controller->OnTapMain();
  h->step(1);
  EXPECT_EQ(h->engine().scenes().activeName(), "MainMenu_LS6");
}

TEST_F(GameplayTest, ClosingTheCommercialPanelResumesPlay) {
  enter(4);
  play();
  engine::GameObject* panel = engine::GameObject::create("CommercialPanel");
  engine::GameObject* controls = engine::GameObject::create("MobileControls");
  engine::GameObject* marker = engine::GameObject::create("Marker");
  // The controller and the dialogs refer to the same panel: Dia_CommercialBreak() opens it through
  // one and closeCAdds() closes it through the other.
  s.controller->CAdd = panel;
  s.controller->obj1 = marker;
  s.dialogs->commercialpanel = panel;
  s.dialogs->mobileControls = controls;
  for (bool markerActive : {true, false}) {
    SCOPED_TRACE(markerActive);
    marker->setActive(markerActive);
    // Hidden before each pass, so that controls visible afterwards can only have been switched on
    // during the pass.
    controls->setActive(false);
    s.dialogs->Dia_CommercialBreak();
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_FALSE(s.pauseBtn->activeSelf());
    // Time is stopped by hand, so the scale of 1 checked below has to come from closeCAdds().
    engine::Time::setTimeScale(0);
    s.controller->closeCAdds();
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_TRUE(s.pauseBtn->activeSelf());
    // The mobile controls return only if the marker object is active; otherwise they stay hidden,
    // while the pause control returns in both cases.
    EXPECT_EQ(controls->activeSelf(), markerActive);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  }
}

TEST_F(GameplayTest, ArcheryCounterShowsTheGoalOnlyInTheArcheryMode) {
  // Index 3 belongs to level 4. The 6 differs from the default goal of 2, so the text must come
  // from this level's entry, and it has to be set before enter() builds the scene.
  archeryGoals[3] = 6;
  enter(4, 8, 4);
  EXPECT_EQ(s.archeryTotal->text, "6");
  EXPECT_TRUE(s.archeryTotal->gameObject().activeInHierarchy());
  // Same level in mode 1: the total is hidden.
  enter(4, 1, 4);
  EXPECT_FALSE(s.archeryTotal->gameObject().activeInHierarchy());
}

// The first three fields are the state before the call: the counter, how often the rating was put
// off, and whether it was given. The last is the counter once the delay has passed.
struct RatingCase {
  int addcall, rateSeen, rated;
  bool rateShow;   // "rateShow" logged
  int addcallAfter;
};

TEST_F(GameplayTest, ShowAltAddsAfterSchedulesTheRatingHookOrTheCounter) {
  // At counter 2 the rating is offered while RateSeen is below 2 and Rated is 0, and the counter
  // stays at 2; otherwise it goes to 3. At 5 with RateSeen 1 the hook is scheduled without the
  // "rateShow" line, and with RateSeen 2 the counter goes to 6. From 0 and 3 it simply rises by
  // one.
  const RatingCase cases[] = {
      {2, 0, 0, true, 2}, {2, 1, 0, true, 2}, {2, 2, 0, false, 3}, {2, 0, 1, false, 3},
      {5, 1, 0, false, 5}, {5, 2, 0, false, 6}, {0, 0, 0, false, 1}, {3, 0, 0, false, 4},
  };
  for (const RatingCase& c : cases) {
    SCOPED_TRACE("addcall " + std::to_string(c.addcall) + " RateSeen " + std::to_string(c.rateSeen) + " Rated " +
                 std::to_string(c.rated));
    engine::Log::clear();
    enter(4);
    play();
    Settings::setInt("RateSeen", c.rateSeen);
    Settings::setInt("Rated", c.rated);
    s.controller->addcall = c.addcall;
    s.controller->ShowAltAddsAfter();
    EXPECT_EQ(testkit::Harness::logged("rateShow"), c.rateShow);
    // Either the hook or the counter is scheduled, so an unchanged counter in the table means that
    // the hook must be pending.
    EXPECT_EQ(s.controller->isInvoking("OnSuccessRate"), c.addcallAfter == c.addcall);
    // The counter still has its old value at 4.9 s and its new one at 5.1 s, which brackets a
    // delay of 5 s.
    h->stepSeconds(4.9);
    EXPECT_EQ(s.controller->addcall, c.addcall);
    h->stepSeconds(0.2);
    EXPECT_EQ(s.controller->addcall, c.addcallAfter);
  }
}

TEST_F(GameplayTest, RatingAnswersAreRemembered) {
  enter(4);
  s.controller->OnLater();
  s.controller->OnLater();
  s.controller->OnRated();
  // Each OnLater() adds one. Two is the value from which the table above no longer expects the
  // rating to be offered.
  EXPECT_EQ(Settings::getInt("RateSeen"), 2);
  EXPECT_EQ(Settings::getInt("Rated"), 1);
}

}  // namespace
}  // namespace gameplaytest
