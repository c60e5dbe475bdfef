#pragma once
// One objective of a level: its kind and the scene objects that belong to it.

#include <vector>

#include "game/gameplay/AssociatedObject.h"
#include "game/gameplay/ObjectiveTypes.h"

struct Objective {
  ObjectiveTypes type = ObjectiveTypes::Kill;
  /// For a Kill objective, the targets to hit; their count is the objective's target count.
  std::vector<AssociatedObject> AsociatedObjects;
};
