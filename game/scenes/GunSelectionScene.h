#pragma once
// The weapon screen "GunSelection": the rifle turning on a stand in one of three finishes,
// arrows through them, their descriptions with the coin purchases, the coin balance, the
// coins-low message, the back button and the play button with its loading panel.

namespace engine {
class Scene;
}

void buildGunSelectionScene(engine::Scene& scene);
