#pragma once
// A half-line in world space: where it starts and the unit direction it points along.

#include "engine/core/Math.h"

namespace engine {

struct Ray {
  vec3 origin{0.0f};
  vec3 direction{0, 0, 1};
  /// The point `distance` units along the ray.
  vec3 point(float distance) const { return origin + direction * distance; }
};

}  // namespace engine
