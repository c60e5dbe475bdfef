// The countdown: the time slot of a level index, the mm:ss display, standing still at game
// speed 0, and the failure it requests once.

#include "tests/game/gameplay/GameplayFixture.h"

namespace gameplaytest {
namespace {

TEST_F(GameplayTest, TheTimeSlotIsTheLevelIndexModTen) {
  timeLimits = {10, 11, 12, 13, 14, 15, 16, 17, 18, 19};
  const std::pair<int, int> cases[] = {{1, 10}, {11, 10}, {41, 10}, {14, 13}, {20, 19}, {50, 19}, {37, 16}};
  for (auto [level, seconds] : cases) {
    SCOPED_TRACE("level " + std::to_string(level));
    enter(level);
    EXPECT_EQ(s.timer->remainder, (level - 1) % 10);
    EXPECT_NEAR(s.timer->timeToCompleteLevel, static_cast<float>(seconds), 0.05f);
  }
}

TEST_F(GameplayTest, TheDisplayReadsMinutesAndSeconds) {
  engine::Settings::setInt("CurrentLevel", 14);
  GlobalScripts::CurrLevelIndex = 13;  // slot 3: 65 s
  h->load("GamePlay_LS6");
  h->step(1);
  EXPECT_EQ(s.timer->timecounterText->text, "01:05") << "the first frame";
  h->step(1);  // frozen behind Play from here
  s.controller->StartGame();
  ASSERT_TRUE(h->stepUntil([&] { return s.timer->timeToCompleteLevel < 9.5f; }, 60));
  h->step(1);
  EXPECT_EQ(s.timer->timecounterText->text, "00:09");
  // Paused: nothing moves.
  s.controller->OnTapPause();
  const std::string shown = s.timer->timecounterText->text;
  const float left = s.timer->timeToCompleteLevel;
  h->stepSeconds(3);
  EXPECT_EQ(s.timer->timecounterText->text, shown);
  EXPECT_EQ(s.timer->timeToCompleteLevel, left);
  s.controller->OnTapResume();
  ASSERT_TRUE(h->stepUntil([&] { return TimeController::isTimeOver; }, 12));
  h->step(1);
  EXPECT_EQ(s.timer->timecounterText->text, "00:00");
}

TEST_F(GameplayTest, TimeUpFailsOnceWithNoDelay) {
  timeLimits = std::vector<int>(10, 2);
  enter(4);
  play();
  ASSERT_TRUE(h->stepUntil([&] { return TimeController::isTimeOver; }, 3));
  EXPECT_TRUE(s.timeUp->activeSelf());
  EXPECT_EQ(s.timeUpText->text, "Time's Up You Are Late ");
  EXPECT_TRUE(s.failed->activeSelf()) << "the failure dialog follows in the same frame";
  const float left = s.timer->timeToCompleteLevel;
  EXPECT_LT(left, 0.0f);
  // A second failure request would show the panel again once the guard is lifted: none comes.
  s.failed->setActive(false);
  s.dialogs->diaCalled = false;
  engine::Time::setTimeScale(1);
  h->stepSeconds(2);
  EXPECT_FALSE(s.failed->activeSelf());
  EXPECT_EQ(s.timer->timeToCompleteLevel, left) << "below 0 it stops decreasing";
  EXPECT_EQ(s.timer->timecounterText->text, "00:00");
  // The countdown can be restarted at 10 s, and then fails once more.
  s.timer->starton_failtime();
  ASSERT_TRUE(h->stepUntil([&] { return TimeController::isTimeOver; }, 11));
  EXPECT_TRUE(s.failed->activeSelf());
}

TEST_F(GameplayTest, AMissingTimeLimitLeavesTheCountdownStopped) {
  timeLimits = {30, 30};
  enter(6);  // slot 5
  play();
  h->stepSeconds(2);
  EXPECT_FALSE(TimeController::isTimeOver);
  EXPECT_FALSE(s.failed->activeSelf());
  EXPECT_TRUE(testkit::Harness::logged("TimeController: no time limit for slot 5"));
}

}  // namespace
}  // namespace gameplaytest
