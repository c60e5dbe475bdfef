#pragma once
// A run of the game in a headless engine, as at application start: an empty data directory
// of the test's own, the game's scenes registered, and the run's class-wide values reset
// before and after.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/platform/Paths.h"
#include "game/menus/StartImagecontroller.h"
#include "game/scenes/GameScenes.h"
#include "game/shooting/Gun.h"
#include "tests/game/RunValues.h"
#include "tests/testkit/Harness.h"

namespace gametest {

/// Where the assets come from: the source tree's, or the build's when it holds the pictures
/// the build draws (the menus'), else the source tree's.
enum class Assets { Source, BuildWhenDrawn };

struct GameRunTest : ::testing::Test {
  GameRunTest(const std::string& prefix, Assets assets) {
    namespace fs = std::filesystem;
    dir = fs::temp_directory_path() / ("shardshot-" + prefix + "-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    engine::Paths::setDataDir(dir.string());
    const char* bin = std::getenv("SHARDSHOT_BINARY_DIR");
#ifdef SHARDSHOT_TEST_BINARY_DIR
    if (!bin) bin = SHARDSHOT_TEST_BINARY_DIR;
#endif
    if (assets == Assets::BuildWhenDrawn && bin && fs::exists(fs::path(bin) / "assets/menus"))
      engine::Paths::setAssetsDir(std::string(bin) + "/assets");
    else if (const char* src = std::getenv("SHARDSHOT_SOURCE_DIR"))
      engine::Paths::setAssetsDir(std::string(src) + "/assets");
    reset();
    h = std::make_unique<testkit::Harness>();
    registerGameScenes(h->engine().scenes());
  }
  ~GameRunTest() override {
    h.reset();
    engine::Paths::setDataDir("");
    engine::Paths::setAssetsDir("");
    std::filesystem::remove_all(dir);
    reset();
  }
  /// The class-wide values of a fresh run, the menus' and the rifle's too.
  static void reset() {
    resetRunValues();
    StartImagecontroller::firstcount = 0;  // a fresh run shows the start-up pictures again
    Gun::drawGui = true;
  }

  std::filesystem::path dir;
  std::unique_ptr<testkit::Harness> h;
};

}  // namespace gametest
