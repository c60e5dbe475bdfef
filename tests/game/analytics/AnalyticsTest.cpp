// The event names and diagnostic lines of the analytics entry, the client stand-in's log
// file, and the start-up of the client on an answering and on a failing device.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>

#include "engine/core/Log.h"
#include "engine/platform/DeviceProfile.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Settings.h"
#include "game/ads/AdIDs.h"
#include "game/analytics/AnalyticsInit.h"
#include "game/analytics/CustomAnalytics.h"
#include "sdk/analytics/AnalyticsClient.h"
#include "tests/testkit/Harness.h"

namespace {

namespace fs = std::filesystem;
using engine::Log;

// Every test gets a data directory of its own and starts from reset class-wide values, because the
// client, the device profile and the settings of the game classes outlive a single test.
struct AnalyticsTest : ::testing::Test {
  AnalyticsTest() {
    // The process id keeps parallel runs apart and the test name keeps the tests of one run apart.
    // A directory left under the same name is removed first, so fileLines() can't pick up old
    // lines.
    dir = fs::temp_directory_path() / ("shardshot-analytics-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    engine::Paths::setDataDir(dir.string());
    engine::DeviceProfile::reset();
    sdk::analytics::resetForTests();
    AdIDs::Check_Firebase = false;
    AnalyticsInit::initialized = false;
    // -1 is below two, so the first getConsentValue() of a test reads the settings instead of
    // returning a value kept from an earlier test.
    CustomAnalytics::ConsentValue = -1;
    // The harness is optional so that it can start here, after the data directory and the resets
    // are in place, and be restarted inside a test.
    h.emplace();
  }
  ~AnalyticsTest() override {
    // Teardown runs in reverse: the harness ends while its data directory is still set, and the
    // directory is deleted last.
    h.reset();
    engine::DeviceProfile::reset();
    engine::Paths::setDataDir("");
    fs::remove_all(dir);
  }
  static std::vector<std::string> events() { return sdk::analytics::loggedEvents(); }
  // Reads the file afresh on every call. A missing file gives an empty list, because the stream
  // fails to open and the loop ends at once.
  std::vector<std::string> fileLines() const {
    std::ifstream in(dir / "analytics.log");
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
  }

  fs::path dir;
  std::optional<testkit::Harness> h;
};

TEST_F(AnalyticsTest, EventNamesTurnBlanksIntoUnderscores) {
  using C = CustomAnalytics;
  struct Case {
    std::function<void()> call;
    std::string event;
  };
  // Each blank becomes one underscore, so "Play " joined to "MainMenu" by an underscore gives two
  // in a row. The forms with three texts leave the first one out of the name. The last row shows
  // that only the first text of logLevelCompleted is converted: "a  b" turns into "a__b", while
  // the blanks of the second text stay.
  const Case cases[] = {
      {[] { C::logLevelStarted("Play ", "MainMenu"); }, "Play__MainMenu"},
      {[] { C::logLevelStarted("World 1", "Mode 2", "7"); }, "level_started_Mode_2_7"},
      {[] { C::logLevelFailed("Mode 2", "7"); }, "level_failed_Mode_2_7"},
      {[] { C::logLevelFailed("W", "Mode 2", "7"); }, "level_failed_Mode_2_7"},
      {[] { C::logLevelCompleted("Mode 2", "7"); }, "level_completed_Mode_2_7"},
      {[] { C::logLevelCompleted("any world", "Mode 2", "7"); }, "level_completed_Mode_2_7"},
      {[] { C::logNotificationOpened("daily gift"); }, "Open_daily_gift"},
      {[] { C::logDesignEvent("shop opened twice"); }, "shop_opened_twice"},
      {[] { C::logLevelCompleted("a  b", "no blanks changed"); }, "level_completed_a__b_no blanks changed"},
  };
  for (const Case& c : cases) {
    // Without the reset the names of earlier rows would still be listed, and the comparison with a
    // single-element list would fail.
    sdk::analytics::resetForTests();
    c.call();
    EXPECT_EQ(events(), std::vector<std::string>{c.event});
  }
}

TEST_F(AnalyticsTest, DiagnosticLinesComeInOrderAroundTheEvent) {
  CustomAnalytics::logLevelStarted("Play ", "MainMenu");
  CustomAnalytics::logLevelStarted("W", "Mode 2", "7");
  CustomAnalytics::logLevelFailed("W", "Mode 2", "7");
  CustomAnalytics::logNotificationOpened("daily gift");
  CustomAnalytics::logDesignEvent("a b c");
  // The diagnostic text is separate from the event name. The second call logs
  // "level_startedMode_2_7" here but sends "level_started_Mode_2_7", and the notification keeps
  // its blank here but not in its event.
  const std::vector<std::string> want = {
      "level  Play ", "Analytics: logLevelStarted:Play :MainMenu", "Analytics: level_startedMode_2_7",
      "Analytics: level_failed_Mode_2_7", "Analytics: logLevelFailed:W:Mode_2:7", "level  daily gift",
      "Analytics: Open_daily gift", "Analytics: a_b_c"};
  EXPECT_EQ(Log::lines(), want);
  // Each event is one line of the data directory's log file: a UTC time stamp, a blank, the name.
  const auto lines = fileLines();
  ASSERT_EQ(lines.size(), 5u);
  // The time stamp holds no blank, so the text after the first blank is the whole event name.
  EXPECT_EQ(lines[0].substr(lines[0].find(' ') + 1), "Play__MainMenu");
  // The time of the run varies but its width does not: 24 characters of time stamp, one blank,
  // then the name. The sample date only supplies that length.
  EXPECT_EQ(lines[0].size(), std::string("2026-12-24T00:00:00.000Z Play__MainMenu").size());
  EXPECT_EQ(lines[0][10], 'T');
}

TEST_F(AnalyticsTest, ALongSessionKeepsTheLatestNamesAndSetsAFullFileAside) {
  using sdk::analytics::kKeptEvents;
  // Five times the kept number forces older names out. The bounds below accept anything from one
  // to two times kKeptEvents, so the test does not depend on when exactly the list is trimmed.
  for (std::size_t i = 0; i < 5 * kKeptEvents; ++i) sdk::analytics::logEvent("e" + std::to_string(i));
  const auto kept = events();
  EXPECT_GE(kept.size(), kKeptEvents);
  EXPECT_LE(kept.size(), 2 * kKeptEvents);
  EXPECT_EQ(kept.back(), "e" + std::to_string(5 * kKeptEvents - 1)) << "the latest stay, in order";

  // A file at its limit is set aside whole, replacing the one before; the next event starts a new one.
  {
    // The inner block closes the stream, so that all bytes are on disk before logEvent() runs. A
    // file of exactly kMaxLogBytes already counts as full.
    std::ofstream full(dir / "analytics.log", std::ios::trunc);
    full << std::string(sdk::analytics::kMaxLogBytes, 'x');
  }
  std::ofstream(dir / "analytics.log.1") << "older\n";
  sdk::analytics::logEvent("after");
  // The exact size shows that the full file replaced "older" and was not appended to it.
  EXPECT_EQ(fs::file_size(dir / "analytics.log.1"), sdk::analytics::kMaxLogBytes);
  ASSERT_EQ(fileLines().size(), 1u);
  EXPECT_EQ(fileLines()[0].substr(fileLines()[0].find(' ') + 1), "after");
}

TEST_F(AnalyticsTest, AMissingTextOrAFailingClientIsCaughtAndLogged) {
  // The missing level text is reported through the log and doesn't escape as an exception; no
  // event is sent.
  CustomAnalytics::logLevelFailed("W", std::nullopt, "3");
  EXPECT_TRUE(events().empty());
  EXPECT_EQ(Log::lines(),
            std::vector<std::string>{"Analytics: Error in Analytics: the level text is missing"});

  Log::clear();
  // The profile makes the client fail on every event. The "level" line is logged before the client
  // is called, and the error quotes the finished name with its underscores. Nothing reaches the
  // event list or the file.
  ASSERT_TRUE(engine::DeviceProfile::loadText(R"({"analytics": {"failEvents": true}})"));
  EXPECT_NO_THROW(CustomAnalytics::logLevelStarted("Play ", "MainMenu"));
  EXPECT_TRUE(events().empty());
  ASSERT_EQ(Log::lines().size(), 2u);
  EXPECT_EQ(Log::lines()[0], "level  Play ");
  EXPECT_EQ(Log::lines()[1], "Analytics: Error in Analytics: analytics client failed to log \"Play__MainMenu\"");
  EXPECT_TRUE(fileLines().empty());
}

// A kept value below two is read again on each call, and from two on it stays. Here 0 and 1 are
// both replaced, 5 is kept, and the later setting of 0 is no longer seen.
TEST_F(AnalyticsTest, ConsentValueIsReadUntilItReachesTwo) {
  EXPECT_EQ(CustomAnalytics::getConsentValue(), 0);
  engine::Settings::setInt("ConsentValue", 1);
  EXPECT_EQ(CustomAnalytics::getConsentValue(), 1);
  engine::Settings::setInt("ConsentValue", 5);
  EXPECT_EQ(CustomAnalytics::getConsentValue(), 5);
  engine::Settings::setInt("ConsentValue", 0);
  EXPECT_EQ(CustomAnalytics::getConsentValue(), 5);
}

/// A scene with the client's start-up component; steps until its answer has come.
void startClient(testkit::Harness& h) {
  h.addScene("Boot", [](engine::Scene&) { engine::GameObject::create("Analytics")->addComponent<AnalyticsInit>(); });
  h.load("Boot");
  h.step(1);
  // One frame starts the component and its request, which must still be waiting at this point; the
  // half second that follows lets the answer arrive.
  EXPECT_EQ(engine::Engine::current().system<sdk::analytics::AnalyticsNetwork>().pending(), 1u)
      << "the answer never comes inside the call";
  h.stepSeconds(0.5);
}

TEST_F(AnalyticsTest, AnAvailableClientTurnsCollectionAndThePerformanceEventsOn) {
  startClient(*h);
  EXPECT_TRUE(AnalyticsInit::initialized);
  EXPECT_TRUE(sdk::analytics::analyticsCollectionEnabled());
  EXPECT_TRUE(AdIDs::Check_Firebase);
  EXPECT_EQ(Log::lines(), std::vector<std::string>{"Enabling data collection."});
}

TEST_F(AnalyticsTest, AFailingDependencyCheckLeavesCollectionOffAndTheGameGoesOn) {
  // A named failure, another one, and an answer of the wrong type.
  for (const char* value : {"\"missing\"", "\"updating\"", "42"}) {
    SCOPED_TRACE(value);
    // The pieces join into a profile such as {"analytics": {"dependencies": "missing"}}. The
    // quotes are part of the first two values, so 42 arrives as a number and not as text.
    ASSERT_TRUE(engine::DeviceProfile::loadText(std::string(R"({"analytics": {"dependencies": )") + value + "}}"));
    h.reset();
    h.emplace();  // a fresh run, its log cleared
    startClient(*h);
    EXPECT_FALSE(AnalyticsInit::initialized);
    EXPECT_FALSE(sdk::analytics::analyticsCollectionEnabled());
    EXPECT_FALSE(AdIDs::Check_Firebase);
    ASSERT_EQ(Log::lines().size(), 1u);
    // rfind with position 0 tests only for a prefix, so the rest of the line may differ between
    // the three answers.
    EXPECT_EQ(Log::lines()[0].rfind("Could not resolve all analytics dependencies: Unavailable", 0), 0u);
  }
}

}  // namespace
