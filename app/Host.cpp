/*
 * Turns parsed options into a working engine and drives it without a window. setupEngine has to
 * come first: it settles paths and logging, registers the scenes and fills the script command
 * table. runHeadless then reads the script against that table, loads the start scene, and
 * alternates script commands with engine frames until a stop condition holds. Setup failures are
 * printed to stderr and passed up as false, which runHeadless turns into exit status 2.
 */
#include "app/Host.h"

#include "app/Bot.h"

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>
#include <iostream>

#include "app/SceneDump.h"
#include "app/Script.h"
#include "app/ScriptInput.h"
#include "app/ScriptRecord.h"
#include "app/Assets.h"
#include "app/QuitSignals.h"
#include "app/Scenes.h"
#include "app/WindowHost.h"
#include "engine/core/Log.h"
#include "engine/platform/DeviceProfile.h"
#include "engine/platform/Paths.h"
#include "engine/platform/WebClient.h"
#include "engine/render/Font.h"
#include "game/scenes/LevelEntrance.h"

namespace app {

bool setupEngine(engine::Engine& engine, const HostOptions& o) {
  installQuitSignals();
  // The engine knows no product: the game's name picks its data folder, and its font.
  engine::Paths::setApplicationName("shardshot");
  // An empty SHARDSHOT_FONT counts as unset.
  if (const char* font = std::getenv("SHARDSHOT_FONT"); font && *font) engine::Font::setDefaultPath(font);
  engine::Log::setConsoleLevel(o.verbose ? engine::LogLevel::debug : engine::LogLevel::warning);
  if (!o.logFile.empty() && !engine::Log::setFile(o.logFile)) {
    std::cerr << "shardshot: cannot open the log file \"" << o.logFile << "\"\n";
    return false;
  }
  if (!o.dataDir.empty()) {
    if (!engine::Paths::makeDirs(o.dataDir)) {
      std::cerr << "shardshot: cannot use the data directory \"" << o.dataDir << "\"\n";
      return false;
    }
    engine::Paths::setDataDir(o.dataDir);
  }
  if (!useAssets(o.assetsDir)) return false;
  if (!o.profile.empty() && !engine::DeviceProfile::loadFile(o.profile)) {
    std::cerr << "shardshot: cannot read the device profile \"" << o.profile << "\"\n";
    return false;
  }
  // Tests whether a seed was given, not its value, so seed 0 is honoured.
  if (o.seed) engine.randomEngine().seed(*o.seed);
  registerScenes(engine.scenes(), o);
  addScriptCommands();
  return true;
}

bool loadStartScene(engine::Engine& engine, const HostOptions& o) {
  auto& scenes = engine.scenes();
  if (scenes.sceneCountInBuild() == 0) {
    std::cerr << "shardshot: no scenes in the build\n";
    return false;
  }
  // A level takes precedence and goes through the level entrance instead of loading a scene by its
  // index.
  if (o.level > 0) {
    if (!enterLevelAsPressed(o.level)) {
      std::cerr << "shardshot: level " << o.level << " is in no mode of the level data\n";
      return false;
    }
    return true;
  }
  int index = 0;
  if (!o.startScene.empty()) {
    index = scenes.buildIndexOf(o.startScene);
    if (index < 0) {
      std::cerr << "shardshot: no scene \"" << o.startScene << "\" in the build\n";
      return false;
    }
  }
  scenes.loadNow(index);
  return true;
}

int runHeadless(const HostOptions& o) {
  engine::Engine engine;
  if (!setupEngine(engine, o)) return 2;
  // Read after setupEngine, because each command name is checked against the registered ones while
  // the script is parsed.
  std::optional<ScriptRunner> script;
  if (!o.script.empty()) {
    std::string error;
    script = ScriptRunner::fromFile(o.script, error);
    if (!script) {
      std::cerr << "shardshot: " << error << "\n";
      return 2;
    }
  }
  if (!loadStartScene(engine, o)) return 2;
  int status = 0;
  for (;;) {
    if (engine.quitRequested() || quitSignalled()) break;
    // The tolerance absorbs rounding in the summed steps: 60 steps of 1/60 may add up to just
    // under 1, and --run-for 1 should still stop there instead of running a 61st frame.
    if (o.runFor >= 0 && engine.clock().realTime + 1e-9 >= o.runFor) break;
    // False means either a finished script or a failed one; failed() tells them apart. Both leave
    // by break, so that shutdown still runs.
    if (script && !script->beforeFrame()) {
      if (script->failed()) {
        std::cerr << "shardshot: script " << o.script << " failed at " << script->failure() << "\n";
        status = 1;
      }
      break;
    }
    const auto frameStart = std::chrono::steady_clock::now();
    engine.runFrame(o.step);
    // Headless frames run as fast as they can, but a web request takes real time: while one
    // is in flight, frames keep to the real clock so that a scripted wait means what it says.
    if (const auto* web = engine.findSystem<engine::WebClient>(); web && web->inFlight() > 0)
      std::this_thread::sleep_until(frameStart + std::chrono::duration<double>(o.step));
  }
  engine.shutdown();
  return status;
}

void addScriptCommands() {
  ScriptRunner::addCommand("tree", [](const ScriptCommand& c, ScriptRunner&) {
    const std::string text = dumpScenes().dump(2);
    if (c.words.size() == 1) {
      std::cout << text << std::endl;
      return std::string();
    }
    if (c.words.size() != 2) return std::string("usage: tree [FILE]");
    std::ofstream out(c.words[1]);
    // A file that could not be opened leaves the stream failed, so this one test covers that case
    // too.
    if (!(out << text << "\n")) return "cannot write \"" + c.words[1] + "\"";
    return std::string();
  });
  addInputCommands();
  addRecordCommands();
  addWindowCommands();
  addGameCommands();
  addBotCommands();
}

}  // namespace app
