// The settings store: round trip, case-sensitive keys, saving at shutdown, unreadable
// files set aside, and crash safety of save under SIGKILL.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>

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
  const std::string cases[] = {"", "{\"version\":1,\"values\":{\"a\":1", "garbage", "{\"values\":{\"a\":\"x\"}}",
                               "{\"values\":{\"a\":99999999999}}", "[]"};
  for (const std::string& text : cases) {
    SCOPED_TRACE(text);
    for (const auto& e : fs::directory_iterator(dir)) fs::remove(e.path());
    write(text);
    testkit::Harness h;
    SettingsStore s(file);
    EXPECT_FALSE(s.hasKey("a"));
    EXPECT_TRUE(testkit::Harness::logged("is unreadable"));
    int aside = 0;
    for (const auto& e : fs::directory_iterator(dir))
      if (e.path().filename().string().find("unreadable") != std::string::npos) {
        ++aside;
        std::ifstream in(e.path(), std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), text);  // kept as it was
      }
    EXPECT_EQ(aside, 1);
    s.setInt("a", 2);
    EXPECT_TRUE(s.save());
    EXPECT_EQ(SettingsStore(file).getInt("a"), 2);
  }
}

// A child saves generation after generation of 50 keys, all equal within a generation;
// it is killed at a random moment. The file must then hold one whole generation.
TEST_F(SettingsTest, KillDuringSavesLeavesOldOrNewValues) {
  std::mt19937 rng(12345);
  int lastSeen = 0;
  for (int run = 0; run < 60; ++run) {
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
  }
  EXPECT_GT(lastSeen, 0);
}

}  // namespace
