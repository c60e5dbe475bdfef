#pragma once
// What the spawners share: counting the live objects of a tag, a random horizontal offset
// in whole units, and the ground under a point.

#include <optional>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/core/Template.h"

namespace engine {
struct RaycastHit;
}

namespace spawning {

/// Active objects tagged `tag`.
int countTagged(std::string_view tag);
/// (x, 0, z) with x and z random integers in [-radius, radius).
engine::vec3 randomOffset(int radius);
/// The ground hit by a ray from 100 units above `point` straight down (200 units long).
std::optional<engine::RaycastHit> groundUnder(engine::vec3 point);
/// Whether a spawner can work: a template and a count above 0; else one log line naming `who`.
bool checkSetup(bool hasTemplate, float count, std::string_view who);

/// Whether copies of a template can be counted by its tag; else one log line naming `who`.
bool checkTag(std::string_view tag, std::string_view who);

}  // namespace spawning
