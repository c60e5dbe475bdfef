/*
 * Pairs each scene's name with the function that builds it, in one ordered list for the scene
 * manager.
 */
#include "game/scenes/GameScenes.h"

#include "engine/core/Engine.h"
#include "game/scenes/GamePlayScene.h"
#include "game/scenes/GunSelectionScene.h"
#include "game/scenes/MainMenuScene.h"
#include "game/scenes/MissionScene.h"
#include "game/scenes/PromotionScene.h"
#include "game/scenes/StartUpScene.h"

void registerGameScenes(engine::SceneManager& scenes) {
  // The order is the build order: several controls move by one build index.
  scenes.registerScene("StartUp", buildStartUpScene);
  scenes.registerScene("MainMenu_LS6", buildMainMenuScene);
  scenes.registerScene("Mission_LS6", buildMissionScene);
  scenes.registerScene("GunSelection", buildGunSelectionScene);
  scenes.registerScene("GamePlay_LS6", buildGamePlayScene);
  // Stays last: registered any earlier, it would shift the index of the scenes after it, and a
  // step of one build index could land on it.
  scenes.registerScene("FullScrenInstertitial", buildPromotionScene);
}
