#pragma once
// A candidate hit of a bullet's ray: where it sits in the ray cast's result, how far it is
// from where the bullet started, and the collider's name.

#include <string>

struct casthit {
  int index = 0;         // position in the ray cast's list of hits
  float distance = 0;    // from the bullet's initialPosition to the hit point
  std::string name;      // the hit collider's object name
};

/// Layer mask of the hit-resolving ray: every layer except 2, 4, 26, 27 and 29 (0xD3FFFFEB).
inline constexpr int ignoreWalkThru = -738197525;
static_assert(static_cast<unsigned>(ignoreWalkThru) == 0xD3FFFFEBu);
