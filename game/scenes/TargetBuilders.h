#pragma once
// The targets of a level layout as a designer sets them up: glass bottles (tag
// "BreakableGlass", a box collider the bullet meets, the bottle hit handler and BreakableObject
// with its shattered version), archery faces on their stands (ForArcheryTarget, a kinematic
// body the bullet scores through, the bull's-eye marker), and the rails patrolling bottles ride.
// Everything is made from the run's shared TargetKit.

#include "engine/core/GameObject.h"
#include "game/scenes/LevelData.h"

/// A bottle standing at the target's position under `root`; a patrolling one ("patrol")
/// rides a tray on a rail from there. Returns the bottle.
engine::GameObject* buildBottle(engine::GameObject& root, const TargetData& target);
/// An archery face on a wooden stand under `root`; returns the face.
engine::GameObject* buildArcheryTarget(engine::GameObject& root, const TargetData& target);
