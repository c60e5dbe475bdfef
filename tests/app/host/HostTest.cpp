// The hosts' command line and scripts, and scripted headless runs end to end.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "app/Host.h"
#include "app/HostOptions.h"
#include "app/Script.h"
#include "app/Soak.h"
#include "engine/core/Log.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Settings.h"
#include "game/gameplay/GlobalScripts.h"
#include "game/menus/ModeWiseLvlSelection.h"

namespace fs = std::filesystem;

namespace {

struct HostTest : ::testing::Test {
  HostTest() {
    engine::Log::setEcho(false);
    engine::Log::clear();
    dir = fs::temp_directory_path() / ("shardshot-host-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    if (const char* src = std::getenv("SHARDSHOT_SOURCE_DIR")) source = src;
  }
  ~HostTest() override {
    engine::Paths::setDataDir("");
    fs::remove_all(dir);
  }
  int run(const std::string& scriptText, std::vector<std::string> extra = {}) {
    const std::string script = (dir / "run.script").string();
    std::ofstream(script) << scriptText;
    std::vector<std::string> args{"--headless", "--data-dir", (dir / "data").string(), "--script", script};
    args.insert(args.end(), extra.begin(), extra.end());
    std::string error;
    bool help = false;
    auto options = app::parseOptions(args, error, help);
    EXPECT_TRUE(options) << error;
    return options ? app::runHeadless(*options) : -1;
  }
  fs::path dir;
  std::string source = ".";
};

TEST(HostOptionsTest, BadOptionsAreRefusedWithAMessage) {
  const std::vector<std::vector<std::string>> bad = {
      {"--nope"},      {"--seed"},       {"--seed", "-1"},  {"--run-for", "x"},
      {"--step", "0"}, {"--size", "12x"}, {"--level", "0"}, {"--level", "51"},
      {"--level", "2x"}, {"--level", "3", "--scene", "MainMenu_LS6"}, {"--level", "3", "--demo"},
      {"--headless", "--bot", "0-3"}, {"--headless", "--bot", "5-2"}, {"--headless", "--bot", "1,,2"},
      {"--bot", "1-3"},  {"--headless", "--bot", "1", "--soak", "5"}, {"--headless", "--soak", "0"}};
  for (const auto& args : bad) {
    std::string error;
    bool help = false;
    EXPECT_FALSE(app::parseOptions(args, error, help)) << args[0];
    EXPECT_FALSE(error.empty());
  }
  std::string error;
  bool help = false;
  EXPECT_TRUE(app::parseOptions({"--headless", "--version"}, error, help)->version);
  const auto o =
      app::parseOptions({"--headless", "--seed", "7", "--step", "0.05", "--size", "800x600", "--verbose"}, error, help);
  ASSERT_TRUE(o);
  EXPECT_TRUE(o->headless);
  EXPECT_TRUE(o->verbose);
  EXPECT_EQ(*o->seed, 7u);
  EXPECT_DOUBLE_EQ(o->step, 0.05);
  EXPECT_EQ(o->width, 800);
}

TEST(HostOptionsTest, BotLevelsAreNumbersAndRanges) {
  std::string error;
  bool help = false;
  auto o = app::parseOptions({"--headless", "--bot", "1-50"}, error, help);
  ASSERT_TRUE(o) << error;
  EXPECT_EQ(o->botLevels.size(), 50u);
  o = app::parseOptions({"--headless", "--bot", "31,39,46-47"}, error, help);
  ASSERT_TRUE(o) << error;
  EXPECT_EQ(o->botLevels, (std::vector<int>{31, 39, 46, 47}));
}

TEST(ScriptTest, WordsAndUnknownCommands) {
  EXPECT_EQ(app::splitWords("expect \"a \\\"b\\\" c\" within 2 # note"),
            (std::vector<std::string>{"expect", "a \"b\" c", "within", "2"}));
  app::addScriptCommands();
  std::string error;
  EXPECT_FALSE(app::ScriptRunner::fromText("wait 1\nfly away\n", error));
  EXPECT_EQ(error, "line 2: unknown command \"fly\"");
}

TEST_F(HostTest, ExpectationsPassOrFailTheRun) {
  EXPECT_EQ(run("scene MainMenu_LS6\nwait 0.2\nset Coins 42\nprint Coins\nquit\n"), 0);
  EXPECT_EQ(engine::SettingsStore((dir / "data" / "settings.json").string()).getInt("Coins"), 42);  // saved at exit
  EXPECT_EQ(run("expect \"no such line\" within 0.5\n"), 1);
  EXPECT_EQ(run("press NoSuchButton\n"), 1);
  EXPECT_EQ(run("set Coins many\n"), 1);
}

TEST_F(HostTest, ScriptWaitsRunOnTheHostsFixedStep) {
  // 0.5 s at a 0.1 s step is five frames, whatever the machine's speed.
  EXPECT_EQ(run("wait 0.5\ntree " + (dir / "tree.json").string() + "\n", {"--step", "0.1"}), 0);
  std::ifstream in(dir / "tree.json");
  const std::string tree((std::istreambuf_iterator<char>(in)), {});
  EXPECT_NE(tree.find("\"scene\""), std::string::npos);
}

TEST_F(HostTest, ShippedScriptsRun) {
  for (const char* name : {"demo.script", "level-timeout.script"}) {
    SCOPED_TRACE(name);
    std::ifstream in(source + "/scripts/" + name);
    ASSERT_TRUE(in) << "run ctest from the build tree";
    std::string text((std::istreambuf_iterator<char>(in)), {});
    const std::string tree = "/tmp/shardshot-level-tree.json";
    const auto at = text.find(tree);
    if (at != std::string::npos) text.replace(at, tree.size(), (dir / "level-tree.json").string());
    EXPECT_EQ(run(text, name == std::string("demo.script") ? std::vector<std::string>{"--demo"}
                                                            : std::vector<std::string>{"--level", "1"}),
              0);
  }
}

// --level enters a level with everything its press stores; a script that only sets the
// level number builds that level's layout on level 1's objectives, and the scene says so.
TEST_F(HostTest, LevelOptionEntersALevelAsItsPressDoes) {
  EXPECT_EQ(run("wait 0.2\npress PlayButton\nexpect \"current level : 10 enemies : 4\" within 5\n", {"--level", "11"}), 0);
  EXPECT_FALSE(engine::Log::contains("GamePlay_LS6 builds level"));
  const engine::SettingsStore saved((dir / "data" / "settings.json").string());
  EXPECT_EQ(saved.getInt("CurrentLevel"), 11);
  EXPECT_EQ(saved.getInt("CurrentMode"), 2);
  EXPECT_EQ(saved.getInt("mode2"), 1);

  // A new run: the class-wide values start again at 0.
  engine::Log::clear();
  GlobalScripts::CurrLevelIndex = 0;
  ModeWiseLvlSelection::currentMode = 0;
  EXPECT_EQ(run("set CurrentLevel 11\nscene GamePlay_LS6\nwait 0.2\n"), 0);
  const auto warnings = engine::Log::problems();
  EXPECT_EQ(std::count_if(warnings.begin(), warnings.end(),
                          [](const std::string& l) { return l.find("GamePlay_LS6 builds level 11") == 0; }),
            1);
}

// Assets missing or unreadable where the game looks: one message naming the path, status 2.
TEST_F(HostTest, MissingOrUnreadableAssetsStopTheRunWithOneMessageNamingThePath) {
  fs::create_directories(dir / "empty");
  fs::create_directories(dir / "broken" / "levels" / "levels.json");  // a folder where a file belongs
  for (const fs::path& assets : {dir / "nowhere", dir / "empty", dir / "broken"}) {
    SCOPED_TRACE(assets.string());
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(run("wait 0.1\n", {"--assets-dir", assets.string()}), 2);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("assets are missing or unreadable at \"" + assets.string() + "\""), std::string::npos) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  }
  engine::Paths::setAssetsDir("");
}

// Ctrl+C and a desktop's logout end the run as closing the window does: every write since
// the last save point is saved. The child sets a key, says so, then waits for the signal.
TEST_F(HostTest, TerminationSignalsSaveAndQuitInOrder) {
  for (const int signal : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(signal);
    fs::remove_all(dir / "data");
    int out[2];
    ASSERT_EQ(::pipe(out), 0);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      ::dup2(out[1], STDOUT_FILENO);
      ::close(out[0]);
      ::_exit(run("set LevelOpen 4\nprint LevelOpen\nwait 600\n", {"--demo"}));
    }
    ::close(out[1]);
    std::string seen;
    char buffer[256];
    while (seen.find("LevelOpen = 4") == std::string::npos) {
      const ssize_t n = ::read(out[0], buffer, sizeof buffer);
      if (n <= 0) break;
      seen.append(buffer, static_cast<std::size_t>(n));
    }
    ::kill(pid, signal);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ::close(out[0]);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(engine::SettingsStore((dir / "data" / "settings.json").string()).getInt("LevelOpen"), 4);
  }
}

TEST_F(HostTest, AShortSoakRunsThroughMenusAndLevelsAndReports) {
  std::string error;
  bool help = false;
  const auto o = app::parseOptions({"--headless", "--soak", "2", "--data-dir", (dir / "soak").string()}, error, help);
  ASSERT_TRUE(o) << error;
  testing::internal::CaptureStdout();
  EXPECT_EQ(app::runSoak(*o), 0);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("levels played"), std::string::npos) << out;
  EXPECT_NE(out.find("0 errors"), std::string::npos) << out;
}

TEST_F(HostTest, TheBotCommandPlaysTheLoadedLevelInAScript) {
  // Half a second of play, then on to the result: the level is won and its successor opens.
  EXPECT_EQ(run("bot 0.5\nbot\nexpect \"misionsucess\"\n", {"--level", "1"}), 0);
  EXPECT_EQ(engine::SettingsStore((dir / "data" / "settings.json").string()).getInt("mode1_currentLvl"), 2);
  EXPECT_EQ(run("bot 2x\n", {"--level", "1"}), 1);
  // A bot left holding at the end of a run is not the next run's, and goes quietly with the
  // process (after every engine).
  EXPECT_EQ(run("bot 0.5\nquit\n", {"--level", "1"}), 0);
  EXPECT_EQ(run("bot\nexpect \"misionsucess\"\n", {"--level", "1"}), 0);
  EXPECT_EQ(run("bot 0.5\nquit\n", {"--level", "1"}), 0);
}

// A recorded run is written as feeds at frame offsets and, played with the same seed, does
// what the run did: here the bot's win of a flight, stick, FIRE and all.
TEST_F(HostTest, ARecordedRunIsFedAgainFrameForFrame) {
  const std::string taps = (dir / "taps.script").string();
  EXPECT_EQ(run("record " + taps + "\ntouch down 100 200\ntouch move 110 200.5\ntouch up\nrecord end\n",
                {"--level", "1"}),
            0);
  std::ifstream in(taps);
  const std::string fed((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(fed,
            "feed frames 0\nfeed touch down 1 100 200\nfeed frames 1\nfeed touch move 1 110 200.5\nfeed frames 1\n"
            "feed touch up 1\n");

  const std::string win = (dir / "win.script").string();
  ASSERT_EQ(run("record " + win + "\nbot\nrecord end\n", {"--level", "41", "--seed", "3"}), 0);
  std::ifstream rec(win);
  const std::string recorded((std::istreambuf_iterator<char>(rec)), {});
  EXPECT_NE(recorded.find("feed touch down 6 "), std::string::npos) << "the FIRE finger";
  fs::remove_all(dir / "data");
  EXPECT_EQ(run(recorded + "expect \"misionsucess\" within 3\n", {"--level", "41", "--seed", "3"}), 0);
  EXPECT_EQ(run("feed touch down one 2 3\n"), 1);
  EXPECT_EQ(run("feed frames -1\n"), 1);
}

}  // namespace
