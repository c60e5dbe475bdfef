#pragma once
// The objectives of one level index, in the order they are played.

#include <vector>

#include "game/gameplay/Objective.h"

struct Level {
  std::vector<Objective> All;
};
