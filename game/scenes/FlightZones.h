#pragma once
// The zones of a flight level: gates in the sky that count as targets when flown through,
// and the flak over the enemy's ground that bursts round the player flying in it.

#include "game/scenes/EnemyData.h"
#include "game/scenes/EnemyLayouts.h"

/// A glowing ring under `root` at the gate's place; flying through it counts once, and then it
/// goes out. Added to `made` by name (it is a target of the level).
void buildGate(engine::GameObject& root, const GateData& gate, MadeTargets& made);

/// A flak zone under `root`: guns on the ground below it, and bursts round the player while
/// the player's aircraft is inside it.
void buildFlakZone(engine::GameObject& root, const FlakZoneData& zone);
