// Log levels: the file and the in-memory list keep every line with its level, the console
// shows only lines at or above its threshold, and the problem list holds warnings and errors.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"

using namespace engine;

namespace {

std::string readFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Runs `write` with stderr sent to a file and returns what reached it.
template <class F>
std::string console(F write) {
  const std::string path = testing::TempDir() + "log_console.txt";
  std::fflush(stderr);
  const int saved = dup(2);
  std::FILE* f = std::fopen(path.c_str(), "w");
  dup2(fileno(f), 2);
  write();
  std::fflush(stderr);
  dup2(saved, 2);
  close(saved);
  std::fclose(f);
  return readFile(path);
}

struct LogTest : ::testing::Test {
  LogTest() {
    Log::clear();
    Log::setEcho(true);
  }
  ~LogTest() override {
    Log::setFile("");
    Log::setEcho(false);
    Log::setConsoleLevel(LogLevel::warning);
    Log::clear();
  }
  static void writeOneOfEach() {
    logDebug("a debug line");
    log("an info line");
    logWarning("a warning line");
    logError("an error line");
  }
};

TEST_F(LogTest, ConsoleShowsWarningsAndErrorsUnlessVerbose) {
  Log::setConsoleLevel(LogLevel::warning);
  EXPECT_EQ(console(writeOneOfEach), "a warning line\nan error line\n");
  Log::setConsoleLevel(LogLevel::debug);
  EXPECT_EQ(console(writeOneOfEach), "a debug line\nan info line\na warning line\nan error line\n");
  Log::setEcho(false);
  EXPECT_EQ(console(writeOneOfEach), "");
}

TEST_F(LogTest, FileAndListKeepEveryLineWithItsLevelAndProblemsAreListed) {
  const std::string path = testing::TempDir() + "log_levels.txt";
  std::filesystem::remove(path);
  ASSERT_TRUE(Log::setFile(path));
  Log::setEcho(false);
  writeOneOfEach();
  Log::setFile("");
  EXPECT_EQ(readFile(path), "a debug line\nan info line\na warning line\nan error line\n");
  ASSERT_EQ(Log::lines().size(), 4u);
  EXPECT_EQ(Log::levels(), (std::vector<LogLevel>{LogLevel::debug, LogLevel::info, LogLevel::warning, LogLevel::error}));
  EXPECT_EQ(Log::problems(), (std::vector<std::string>{"a warning line", "an error line"}));
  Log::clear();
  EXPECT_TRUE(Log::problems().empty());
  EXPECT_TRUE(Log::levels().empty());
}

}  // namespace
