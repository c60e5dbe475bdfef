#pragma once

#include "app/HostOptions.h"
#include "engine/core/Scene.h"

namespace app {

/// Registers the scenes of the build in their fixed order (the engine demo alone with --demo).
void registerScenes(engine::SceneManager& scenes, const HostOptions& options);
/// Adds the game's own script commands (dump adids, ads, level).
void addGameCommands();

}  // namespace app
