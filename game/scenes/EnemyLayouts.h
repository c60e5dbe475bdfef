#pragma once
// What lives and moves in a level layout of modes 5 to 7, as a designer sets it up from the
// level's enemy data: wandering creatures shot through their body parts, with their dead
// bodies and spawners; vehicles driving their routes with the targets they carry; and for a
// flight level the player's aircraft and the enemy pilots.

#include <string>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"

/// The objects a layout made, by name (its targets; the flight enemies are added).
using MadeTargets = std::vector<std::pair<std::string, engine::GameObject*>>;

/// Builds the enemies of global level `level` under the layout's `root`. Cargo targets among
/// `made` move onto their vehicles; flight enemies are added to `made` by name.
void buildEnemyLayout(engine::GameObject& root, int level, MadeTargets& made);

/// A creature of this kind ("deer", "boar", "wolf") under `parent` at a local position; its
/// root is tagged "Enemy". Returns it.
engine::GameObject* buildCreature(engine::GameObject* parent, const std::string& kind, const std::string& name,
                                  engine::vec3 at);
