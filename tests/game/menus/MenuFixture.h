#pragma once
// The game's scenes in a headless engine with an empty data directory of its own and the
// run's class-wide values reset, as at application start.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Settings.h"
#include "engine/ui/Button.h"
#include "game/gameplay/GlobalScripts.h"
#include "game/menus/BUY_Vehicals.h"
#include "game/menus/ModeWiseLvlSelection.h"
#include "game/menus/StartImagecontroller.h"
#include "game/scenes/GameScenes.h"
#include "tests/game/GameRunFixture.h"
#include "tests/testkit/Harness.h"

namespace menutest {

namespace fs = std::filesystem;
using engine::GameObject;
using engine::Settings;

struct MenuTest : gametest::GameRunTest {
  MenuTest() : GameRunTest("menus", gametest::Assets::BuildWhenDrawn) {}

  /// Loads a scene and runs its first frame (wake and start).
  void open(const char* scene) {
    h->load(scene);
    h->step(1);
  }
  std::string active() const { return h->engine().scenes().activeName(); }
  /// Steps until the active scene is `scene`; returns the game seconds that took (-1: not within `limit`).
  double secondsUntil(const char* scene, double limit) {
    const double start = engine::Time::time();
    if (!h->stepUntil([&] { return active() == scene; }, limit)) return -1;
    return engine::Time::time() - start;
  }
  static bool shown(const std::string& name) { return GameObject::find(name) != nullptr; }
  static GameObject* object(const std::string& name) { return GameObject::find(name); }
  /// Whether the active button of this name can be pressed now.
  static bool pressable(const std::string& name) {
    GameObject* go = GameObject::find(name);
    auto* b = go ? go->getComponent<engine::Button>() : nullptr;
    return b && b->canPress();
  }
  /// The device's back key pressed and let go, a frame each.
  void backKey() {
    h->key(engine::Key::Escape, true);
    h->step(1);
    h->key(engine::Key::Escape, false);
    h->step(1);
  }

};

}  // namespace menutest
