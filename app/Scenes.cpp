/*
 * Chooses which scenes make up the build and connects the game's functions to script commands.
 * Each handler answers with an empty string on success; any other text makes the script fail with
 * that message, including whatever runAdsCommand returns.
 */
#include "app/Scenes.h"

#include <cmath>
#include <iostream>

#include "app/DemoScene.h"
#include "app/Parse.h"
#include "app/Script.h"
#include "game/ads/AdsCommands.h"
#include "game/ads/DumpAdIDs.h"
#include "game/scenes/LevelEntrance.h"
#include "game/scenes/GameScenes.h"

namespace app {

void registerScenes(engine::SceneManager& scenes, const HostOptions& options) {
  if (options.demo)
    registerDemoScene(scenes);
  else
    registerGameScenes(scenes);
}

void addGameCommands() {
  ScriptRunner::addCommand("dump", [](const ScriptCommand& c, ScriptRunner&) {
    if (c.words.size() != 2 || c.words[1] != "adids") return std::string("usage: dump adids");
    std::cout << dumpAdIDs() << std::flush;
    return std::string();
  });
  ScriptRunner::addCommand("level", [](const ScriptCommand& c, ScriptRunner&) {
    double level = 0;
    // The number is read as a double, so the floor comparison is what demands a whole level: "3"
    // and "3.0" pass, "3.5" gets the usage message. The range check also keeps the cast below
    // exact.
    if (c.words.size() != 2 || !parseNumber(c.words[1], level) || level < 1 || level > 50 || level != std::floor(level))
      return std::string("usage: level N (1..50)");
    return enterLevelAsPressed(static_cast<int>(level)) ? std::string() : "level " + c.words[1] + " cannot be entered";
  });
  ScriptRunner::addCommand("ads", [](const ScriptCommand& c, ScriptRunner&) {
    if (c.words.size() != 2) return std::string("usage: ads PLACEMENT|video|close");
    return runAdsCommand(c.words[1]);
  });
}

}  // namespace app
