// The settings store: round trip, case-sensitive keys, saving at shutdown, unreadable
// files set aside, files that cannot be read never saved over, wrong-typed values kept,
// left-over temporaries removed, and crash safety of save under SIGKILL.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>

#include <nlohmann/json.hpp>

#include "engine/platform/Paths.h"
#include "engine/platform/Settings.h"
#include "tests/testkit/Harness.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

struct SettingsTest : ::testing::Test {
  SettingsTest() {
    dir = fs::temp_directory_path() / ("shardshot-settings-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    file = (dir / "settings.json").string();
  }
  ~SettingsTest() override { fs::remove_all(dir); }
  void write(const std::string& text) { std::ofstream(file, std::ios::binary) << text; }
  std::string read(const fs::path& path) const {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  std::vector<fs::path> entries(std::string_view containing) const {
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(dir))
      if (e.path().filename().string().find(containing) != std::string::npos) out.push_back(e.path());
    return out;
  }
  fs::path dir;
  std::string file;
};

TEST_F(SettingsTest, RoundTripWithCaseSensitiveKeysAndFallbacks) {
  {
    SettingsStore s(file);
    EXPECT_EQ(s.getInt("Coins"), 0);
    EXPECT_EQ(s.getInt("Coins", 7), 7);
    s.setInt("Coins", 200);
    s.setInt("coins", -5);
    s.setInt("Max", 2147483647);
    s.setInt("weird \"key\"\n", 1);
    EXPECT_TRUE(s.save());
  }
  SettingsStore s(file);
  EXPECT_EQ(s.getInt("Coins"), 200);
  EXPECT_EQ(s.getInt("coins"), -5);
  EXPECT_EQ(s.getInt("Max"), 2147483647);
  EXPECT_EQ(s.getInt("weird \"key\"\n"), 1);
  EXPECT_FALSE(s.hasKey("COINS"));
  s.deleteKey("coins");
  EXPECT_FALSE(s.hasKey("coins"));
}

TEST_F(SettingsTest, OrderlyShutdownSavesEveryWrite) {
  Paths::setDataDir(dir.string());
  {
    testkit::Harness h;
    Settings::setInt("LevelOpen", 4);
  }  // the engine shuts down in order here
  EXPECT_EQ(SettingsStore(file).getInt("LevelOpen"), 4);
  Paths::setDataDir("");
}

TEST_F(SettingsTest, UnreadableFilesAreSetAsideAndPlayGoesOnFromDefaults) {
  const std::string cases[] = {"", "{\"version\":1,\"values\":{\"a\":1", "garbage", "[]", "{\"values\":[1]}"};
  for (const std::string& text : cases) {
    SCOPED_TRACE(text);
    for (const auto& e : fs::directory_iterator(dir)) fs::remove(e.path());
    write(text);
    testkit::Harness h;
    SettingsStore s(file);
    EXPECT_FALSE(s.hasKey("a"));
    EXPECT_TRUE(testkit::Harness::logged("is unreadable"));
    const auto aside = entries("unreadable");
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(read(aside[0]), text);  // kept as it was
    s.setInt("a", 2);
    EXPECT_TRUE(s.save());
    EXPECT_EQ(SettingsStore(file).getInt("a"), 2);
  }
}

TEST_F(SettingsTest, TwoUnreadableFilesInOneSecondAreBothKept) {
  testkit::Harness h;
  for (const std::string text : {"first garbage", "second garbage"}) {
    write(text);
    SettingsStore s(file);
  }
  std::vector<std::string> kept;
  for (const fs::path& p : entries("unreadable")) kept.push_back(read(p));
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(kept, (std::vector<std::string>{"first garbage", "second garbage"}));
}

// A file that is there but cannot be read may hold every coin and unlock: the run goes on
// from memory and never replaces it. (Stands in: a link to a file whose reads fail with
// EIO, which holds for root too; a file without read permission for other users.)
TEST_F(SettingsTest, AFileThatCannotBeReadIsNeverSavedOver) {
  std::vector<std::string> kinds{"io-error"};
  if (::geteuid() != 0) kinds.push_back("no-permission");
  for (const std::string& kind : kinds) {
    SCOPED_TRACE(kind);
    fs::remove(file);
    if (kind == "io-error") {
      fs::create_symlink("/proc/self/mem", file);
    } else {
      write("{\"values\":{\"coinscore\":5000}}");
      fs::permissions(file, fs::perms::none);
    }
    testkit::Harness h;
    {
      SettingsStore s(file);
      EXPECT_TRUE(s.readOnly());
      EXPECT_EQ(testkit::Harness::loggedCount("will not save over the file"), 1);
      s.setInt("coinscore", 200);
      EXPECT_EQ(s.getInt("coinscore"), 200);  // play goes on from memory
      EXPECT_FALSE(s.save());
    }  // and no save at the end either
    if (kind == "io-error") {
      EXPECT_TRUE(fs::is_symlink(file));
    } else {
      fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
      EXPECT_EQ(read(file), "{\"values\":{\"coinscore\":5000}}");
    }
    EXPECT_TRUE(entries(".tmp-").empty());
    EXPECT_EQ(testkit::Harness::loggedCount("will not save over the file"), 1);  // said once
  }
}

TEST_F(SettingsTest, AnUnreadableFileThatCannotBeSetAsideStaysAndIsNotSavedOver) {
  testkit::Harness h;
  SettingsStore s("/proc/self/comm");  // not a settings document, and /proc refuses the rename
  EXPECT_TRUE(testkit::Harness::logged("could not be set aside"));
  EXPECT_FALSE(testkit::Harness::logged("kept as"));
  EXPECT_TRUE(s.readOnly());
  s.setInt("a", 1);
  EXPECT_FALSE(s.save());
}

TEST_F(SettingsTest, AWrongTypedValueReadsAsMissingAndCostsNothingElse) {
  write("{\"version\":1,\"values\":{\"CurrentLevel\":\"abc\",\"coinscore\":700,\"Big\":99999999999,"
        "\"mode2_currentLvl\":4}}");
  testkit::Harness h;
  {
    SettingsStore s(file);
    EXPECT_EQ(s.getInt("coinscore"), 700);
    EXPECT_EQ(s.getInt("mode2_currentLvl"), 4);
    EXPECT_EQ(s.getInt("CurrentLevel", -1), -1);
    EXPECT_FALSE(s.hasKey("CurrentLevel"));
    EXPECT_FALSE(s.hasKey("Big"));
    EXPECT_TRUE(testkit::Harness::logged("\"CurrentLevel\" in"));
    EXPECT_TRUE(entries("unreadable").empty());
    s.setInt("coinscore", 900);
    ASSERT_TRUE(s.save());
  }
  const auto doc = nlohmann::json::parse(read(file));
  EXPECT_EQ(doc["values"]["coinscore"], 900);
  EXPECT_EQ(doc["values"]["CurrentLevel"], "abc");  // kept for whoever wrote it
  EXPECT_EQ(doc["values"]["Big"], 99999999999LL);
  SettingsStore s(file);
  s.setInt("CurrentLevel", 3);
  ASSERT_TRUE(s.save());
  EXPECT_EQ(SettingsStore(file).getInt("CurrentLevel"), 3);
}

TEST_F(SettingsTest, LeftOverTemporariesOfEndedProcessesAreRemovedAtStart) {
  const pid_t ended = ::fork();
  if (ended == 0) ::_exit(0);
  ::waitpid(ended, nullptr, 0);
  const std::string stale = file + ".tmp-" + std::to_string(ended);
  const std::string live = file + ".tmp-" + std::to_string(::getppid());  // a process that runs
  const std::string other = file + ".tmp-notes";
  for (const std::string& p : {stale, live, other}) std::ofstream(p) << "{";
  testkit::Harness h;
  SettingsStore s(file);
  EXPECT_FALSE(fs::exists(stale));
  EXPECT_TRUE(fs::exists(live));
  EXPECT_TRUE(fs::exists(other));
}

// A child saves generation after generation of 50 keys, all equal within a generation;
// it is killed at a random moment. The file must then hold one whole generation.
// SHARDSHOT_CRASH_RUNS sets the number of kills (CI runs 1,000).
TEST_F(SettingsTest, KillDuringSavesLeavesOldOrNewValues) {
  std::mt19937 rng(12345);
  int lastSeen = 0;
  int runs = 60;
  if (const char* n = std::getenv("SHARDSHOT_CRASH_RUNS"); n && std::atoi(n) > 0) runs = std::atoi(n);
  for (int run = 0; run < runs; ++run) {
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      SettingsStore s(file);
      for (std::int32_t gen = s.getInt("k0") + 1;; ++gen) {
        for (int k = 0; k < 50; ++k) s.setInt("k" + std::to_string(k), gen);
        s.save();
      }
    }
    ::usleep(std::uniform_int_distribution<int>(200, 15000)(rng));
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    testkit::Harness h;
    SettingsStore s(file);
    ASSERT_FALSE(testkit::Harness::logged("is unreadable")) << "run " << run;
    const std::int32_t gen = s.getInt("k0");
    for (int k = 1; k < 50; ++k) ASSERT_EQ(s.getInt("k" + std::to_string(k)), gen) << "run " << run;
    ASSERT_GE(gen, lastSeen);  // never older than what was already durable
    lastSeen = gen;
    ASSERT_TRUE(entries(".tmp-").empty()) << "run " << run;  // the killed save's temporary is gone
  }
  EXPECT_GT(lastSeen, 0);
}

}  // namespace
