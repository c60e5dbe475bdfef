#pragma once
// The gameplay scene "GamePlay_LS6": the level manager, play controller, result dialogs,
// objectives, countdown and intro; the player rig with its view camera and a stand-in gun;
// the bystander; the nine environments, eighteen placements, fifty layouts under their
// fifty spawn transforms and the skies; the HUD, the Play control and the panels.

namespace engine {
class Scene;
}

/// Builds the gameplay scene from the level data of the assets directory.
void buildGamePlayScene(engine::Scene& scene);
