#pragma once
// The bystander and the shooting scene's sounds, as the gameplay scene's designer sets them
// up: her figure (head, body, arms and legs that walk, clap and fall) with GirlAnimations;
// the sound component SoundsBottleShooting with its sources (praise, clapping, the cry, score
// calls, breath and wind) and the glass sound object; and, per level layout, her two path
// markers.

#include <optional>

#include "engine/core/GameObject.h"
#include "game/scenes/LevelData.h"

class GirlAnimations;

/// The bystander "Girl" at the scene root (a level layout moves her onto its path).
GirlAnimations* buildBystander();
/// The sound component and its sources; `canvas` holds the wind source, `player` (the view
/// pivot named "Player", with an audio source) plays the breath. Fills the level-start hooks,
/// so it goes after the scene's hooks have been cleared.
void buildShootingSounds(engine::GameObject* canvas, engine::GameObject* player);
/// Puts the path markers of a layout copy under `root` and the bystander on her path between
/// them. A level without a path keeps her out of it (a log line when she was shown).
void placeBystander(GirlAnimations* girl, engine::GameObject& root, const std::optional<BystanderPath>& path,
                    int level);
