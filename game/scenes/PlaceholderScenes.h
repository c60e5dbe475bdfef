#pragma once
// Minimal stand-ins for the scenes outside gameplay, so the flow runs end to end until the
// real screens land: each shows a title and a control that moves on. The level picker
// stores what a level press stores.

namespace engine {
class Scene;
}

void buildStartUpPlaceholder(engine::Scene& scene);
void buildMainMenuPlaceholder(engine::Scene& scene);
/// A grid of the eight modes' levels; the unlocked ones can be pressed.
void buildMissionPlaceholder(engine::Scene& scene);
void buildGunSelectionPlaceholder(engine::Scene& scene);
/// The full-screen promotion scene loaded on top of another: a picture and a close control.
void buildFullScreenPromotionPlaceholder(engine::Scene& scene);

/// What a level press stores: the level's number and index, the mode flags, the mode, and
/// the level's position in its mode; then it moves on to the weapon screen.
void pressLevelPlaceholder(int mode, int position, int level);
