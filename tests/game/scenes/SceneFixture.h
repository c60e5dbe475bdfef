#pragma once
// The game's scenes registered in a headless engine, in a temporary data directory, with
// the run's class-wide values reset; helpers to enter a level as the level press would.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "engine/platform/Paths.h"
#include "engine/platform/Settings.h"
#include "engine/render/Camera.h"
#include "game/gameplay/GameDialogs_LS6.h"
#include "game/gameplay/GameManager_LS6.h"
#include "game/gameplay/GlobalScripts.h"
#include "game/gameplay/LevelManger.h"
#include "game/gameplay/ModeWiseLvlSelection.h"
#include "game/gameplay/ObjectiveHandler.h"
#include "game/gameplay/ShootingHooks.h"
#include "game/gameplay/TimeController.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/LevelData.h"
#include "game/scenes/PlaceholderGun.h"
#include "game/scenes/PlaceholderTarget.h"
#include "tests/testkit/Harness.h"

namespace scenetest {

namespace fs = std::filesystem;

struct SceneTest : ::testing::Test {
  SceneTest() {
    dir = fs::temp_directory_path() / ("shardshot-scenes-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    engine::Paths::setDataDir(dir.string());
    if (const char* src = std::getenv("SHARDSHOT_SOURCE_DIR")) engine::Paths::setAssetsDir(std::string(src) + "/assets");
    reset();
    h = std::make_unique<testkit::Harness>();
    registerGameScenes(h->engine().scenes());
  }
  ~SceneTest() override {
    h.reset();
    engine::Paths::setDataDir("");
    fs::remove_all(dir);
    reset();
  }
  static void reset() {
    GlobalScripts::CurrLevelIndex = 0;
    ModeWiseLvlSelection::currentMode = 0;
    ModeWiseLvlSelection::currentLvl = 0;
    for (int m = 1; m <= 8; ++m) *ModeWiseLvlSelection::modePosition(m) = 0;
    TimeController::isTimeOver = false;
  }

  const LevelData& data() const { return LevelData::shared(); }

  /// Sets what the level press sets for global level `level`, loads the gameplay scene and
  /// steps until it waits behind Play.
  void enterLevel(int level) {
    const auto [mode, position] = data().modeOf(level);
    for (int i = 1; i <= 8; ++i) engine::Settings::setInt("mode" + std::to_string(i), i == mode ? 1 : 0);
    engine::Settings::setInt("CurrentLevel", level);
    engine::Settings::setInt("CurrentMode", mode);
    GlobalScripts::CurrLevelIndex = level - 1;
    ModeWiseLvlSelection::currentMode = mode;
    ModeWiseLvlSelection::currentLvl = level;
    if (int* p = ModeWiseLvlSelection::modePosition(mode)) *p = position;
    h->load("GamePlay_LS6");
    h->step(2);
  }

  LevelManger& levels() const { return *LevelManger::Inatance; }
  PlaceholderGun& gun() const { return *engine::findObjectOfType<PlaceholderGun>(); }
  bool shown(const char* name) const { return engine::GameObject::find(name) != nullptr; }

  /// Fires the stand-in gun at the drawn centre of an object.
  void shootAt(engine::GameObject& target, engine::vec3 lift = engine::vec3(0, 0.15f, 0)) {
    engine::Camera* cam = engine::Camera::main();
    ASSERT_NE(cam, nullptr);
    const engine::vec3 p = cam->worldToScreenPoint(target.transform().position() + lift);
    ASSERT_GT(p.z, 0) << target.name() << " is behind the camera";
    gun().fireAt(engine::vec2(p.x, p.y));
  }

  fs::path dir;
  std::unique_ptr<testkit::Harness> h;
};

}  // namespace scenetest
