#pragma once
// The game's scenes in their fixed build order.

namespace engine {
class SceneManager;
}

/// Registers 0 "StartUp", 1 "MainMenu_LS6", 2 "Mission_LS6", 3 "GunSelection",
/// 4 "GamePlay_LS6", then "FullScrenInstertitial" (loaded on top of another scene).
void registerGameScenes(engine::SceneManager& scenes);
