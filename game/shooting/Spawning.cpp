/*
 * Holds the stateless helpers behind the spawners: two setup checks for start-up, and the count,
 * offset and ground queries used while running.
 */
#include "game/shooting/Spawning.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/Physics.h"

namespace spawning {

int countTagged(std::string_view tag) {
  return static_cast<int>(engine::GameObject::findGameObjectsWithTag(tag).size());
}

engine::vec3 randomOffset(int radius) {
  // The upper bound is exclusive, so a radius of 10 gives whole steps from -10 to 9 on each axis.
  return {static_cast<float>(engine::Random::range(-radius, radius)), 0,
          static_cast<float>(engine::Random::range(-radius, radius))};
}

std::optional<engine::RaycastHit> groundUnder(engine::vec3 point) {
  // Starting 100 units up finds ground that lies above the point as well as below it, up to 100
  // units either way. Triggers are ignored, but solid colliders on every layer count as ground.
  return engine::Physics::raycast(point + engine::vec3(0, 100, 0), engine::vec3(0, -1, 0), 200,
                                  engine::Physics::kAllLayers, engine::TriggerHits::Ignore);
}

bool checkSetup(bool hasTemplate, float count, std::string_view who) {
  // A missing template is reported ahead of a bad count, so at most one line is logged.
  if (!hasTemplate) engine::log(std::string(who) + ": no template to spawn; it stays idle");
  else if (count <= 0) engine::log(std::string(who) + ": a count of 0 spawns nothing");
  return hasTemplate && count > 0;
}

bool checkTag(std::string_view tag, std::string_view who) {
  if (tag.empty()) engine::log(std::string(who) + ": its template has no tag to count copies by; it stays idle");
  return !tag.empty();
}

}  // namespace spawning
