#include "game/scenes/LevelEntrance.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Settings.h"
#include "engine/render/RenderSystem.h"
#include "game/gameplay/GlobalScripts.h"
#include "game/menus/LevelPress.h"
#include "game/menus/ModeWiseLvlSelection.h"
#include "game/scenes/LevelData.h"

namespace {
constexpr int kArcheryMode = 8;
}

bool enterLevelAsPressed(int level) {
  const auto [mode, position] = LevelData::shared().modeOf(level);
  if (mode == 0) {
    engine::logWarning("Level entry: no mode holds level " + std::to_string(level));
    return false;
  }
  engine::Engine& e = engine::Engine::current();
  if (e.clock().inFrame) {
    engine::logWarning("Level entry: level " + std::to_string(level) + " cannot be entered inside a frame");
    return false;
  }
  // The selection screen, started by one frame of no time: a fresh install gets the keys a
  // player's first visit gives it. Then the level's mode and its button, as a player presses them.
  // That frame is never shown: the level's own comes first on the screen.
  engine::SceneManager& scenes = e.scenes();
  scenes.loadNow(scenes.buildIndexOf("Mission_LS6"));
  if (auto* render = e.findSystem<engine::RenderSystem>()) render->skipNextPicture();
  e.runFrame(0);
  if (!pressLevelButton(mode, position - 1, level)) return false;
  // The press asked for the weapon screen; going straight on is what its Play does.
  scenes.loadNow(scenes.buildIndexOf("GamePlay_LS6"));
  return true;
}

bool checkLevelValues() {
  const int level = engine::Settings::getInt("CurrentLevel", 0);
  const int index = GlobalScripts::CurrLevelIndex;
  const int mode = ModeWiseLvlSelection::currentMode;
  const int dataMode = LevelData::shared().modeOf(level).first;
  const bool agree = index == level - 1 && mode >= 1 && mode <= 8 &&
                     (dataMode == 0 || (mode == kArcheryMode) == (dataMode == kArcheryMode));
  if (!agree)
    engine::logWarning("GamePlay_LS6 builds level " + std::to_string(level) + " (mode " + std::to_string(dataMode) +
                ") but plays the objectives and time of level index " + std::to_string(index) + " in mode " +
                std::to_string(mode) + "; a level press sets all of them (shardshot --level N)");
  return agree;
}
