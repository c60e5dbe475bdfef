#include "app/Scenes.h"

#include <iostream>

#include "app/DemoScene.h"
#include "app/Script.h"

#if SHARDSHOT_HAVE_GAME_SCENES
#include "game/scenes/GameScenes.h"
#endif
#if SHARDSHOT_HAVE_GAME_ADS
#include "game/ads/DumpAdIDs.h"
#endif

namespace app {

void registerScenes(engine::SceneManager& scenes, const HostOptions& options) {
#if SHARDSHOT_HAVE_GAME_SCENES
  if (!options.demo) {
    registerGameScenes(scenes);
    return;
  }
#else
  (void)options;
#endif
  registerDemoScene(scenes);
}

void addGameCommands() {
#if SHARDSHOT_HAVE_GAME_ADS
  ScriptRunner::addCommand("dump", [](const ScriptCommand& c, ScriptRunner&) {
    if (c.words.size() != 2 || c.words[1] != "adids") return std::string("usage: dump adids");
    std::cout << dumpAdIDs() << std::flush;
    return std::string();
  });
#endif
}

}  // namespace app
