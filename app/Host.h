#pragma once
// What both hosts share: setting up an engine from the options (paths, log, device
// profile, random seed, scenes, script commands) and the headless frame loop.

#include "app/HostOptions.h"
#include "engine/core/Engine.h"

namespace app {

/// Prepares a new engine: paths, log file, device profile, seed, the scenes of the build.
/// Returns false (with a message on stderr) when an option cannot be honoured.
bool setupEngine(engine::Engine& engine, const HostOptions& options);
/// Loads the start scene at once (options.startScene, else build index 0).
bool loadStartScene(engine::Engine& engine, const HostOptions& options);
/// Runs headless on a fixed real step until the script ends, --run-for passes or the game quits.
/// Returns the process exit status: 0, 1 for a failed script, 2 for bad input.
int runHeadless(const HostOptions& options);
/// Adds every script command of the hosts and the game (once).
void addScriptCommands();

}  // namespace app
