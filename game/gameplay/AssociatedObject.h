#pragma once
// A scene object that belongs to an objective; for a Kill objective, a target to hit.

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

struct AssociatedObject {
  /// Hide the object when the game moves on to the next objective.
  bool DisableOnNext = false;
  /// The object itself (empty when the level's layout has not made it).
  engine::Ref<engine::GameObject> AObject;
};
