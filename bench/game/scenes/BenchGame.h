#pragma once
// What the game benches share: a data directory of their own for the run and the source
// tree's assets, and a level entered the way its button on the selection screen enters it.

#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/core/Engine.h"
#include "engine/platform/Paths.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/LevelEntrance.h"

namespace benchgame {

/// A temporary data directory (removed at the end) and the source tree's assets.
class DataDir {
 public:
  explicit DataDir(const std::string& name)
      : dir_(std::filesystem::temp_directory_path() / ("shardshot-" + name + "-" + std::to_string(::getpid()))) {
    std::filesystem::create_directories(dir_);
    engine::Paths::setDataDir(dir_.string());
    engine::Paths::setAssetsDir(std::string(SHARDSHOT_SOURCE_DIR) + "/assets");
  }
  ~DataDir() {
    engine::Paths::setDataDir("");
    std::filesystem::remove_all(dir_);
  }
  DataDir(const DataDir&) = delete;
  DataDir& operator=(const DataDir&) = delete;

 private:
  std::filesystem::path dir_;
};

/// Registers the game's scenes, starts at build index 0 and enters `level` as its level press
/// does; false when no mode holds that level.
inline bool enterLevel(engine::Engine& engine, int level) {
  registerGameScenes(engine.scenes());
  engine.scenes().loadNow(0);
  engine.runFrame(1.0 / 60);
  return enterLevelAsPressed(level);
}

}  // namespace benchgame
