/*
 * Answers scene queries by forwarding them to the current engine's physics world. Both single-hit
 * ray casts and linecast end in the overload that returns an optional, which takes the first entry
 * of the world's hit list, while raycastAll hands that list back whole. The RaycastHit accessors
 * go through the collider's Ref on each call, so they yield null once it is gone.
 */
#include "engine/physics/Physics.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/WorldImpl.h"

namespace engine {

Rigidbody* RaycastHit::rigidbody() const {
  Collider* c = collider.get();
  return c ? c->attachedRigidbody() : nullptr;
}

Transform* RaycastHit::transform() const {
  Collider* c = collider.get();
  return c ? &c->transform() : nullptr;
}

std::optional<RaycastHit> Physics::raycast(vec3 origin, vec3 direction, float maxDistance, int layerMask,
                                           TriggerHits triggers) {
  std::vector<RaycastHit> hits =
      physics_detail::world().raycast(origin, direction, maxDistance, layerMask, triggers, false);
  if (hits.empty()) return std::nullopt;
  return std::move(hits.front());
}

bool Physics::raycast(vec3 origin, vec3 direction, RaycastHit& hit, float maxDistance, int layerMask,
                      TriggerHits triggers) {
  std::optional<RaycastHit> h = raycast(origin, direction, maxDistance, layerMask, triggers);
  if (!h) return false;
  hit = std::move(*h);
  return true;
}

std::vector<RaycastHit> Physics::raycastAll(vec3 origin, vec3 direction, float maxDistance, int layerMask,
                                            TriggerHits triggers) {
  return physics_detail::world().raycast(origin, direction, maxDistance, layerMask, triggers, true);
}

bool Physics::linecast(vec3 from, vec3 to, RaycastHit& hit, int layerMask, TriggerHits triggers) {
  const vec3 d = to - from;
  // The direction is not normalised; its length sets the reach, so (0, 0, 0) to (3, 4, 0) casts at
  // most 5 units.
  return raycast(from, d, hit, glm::length(d), layerMask, triggers);
}

std::vector<Collider*> Physics::overlapSphere(vec3 centre, float radius, int layerMask, TriggerHits triggers) {
  return physics_detail::world().overlapSphere(centre, radius, layerMask, triggers);
}

vec3 Physics::gravity() { return physics_detail::world().gravity(); }
void Physics::setGravity(vec3 g) { physics_detail::world().setGravity(g); }
void Physics::syncTransforms() { physics_detail::world().sync(); }

int Physics::layerMask(std::initializer_list<int> layers) {
  // Unsigned, because layer 31 sets the top bit; layers 0 and 3 give 1 | 8 = 9, and all 32 give -1
  // after the cast, which equals kAllLayers.
  unsigned mask = 0;
  for (int l : layers) {
    if (l < 0 || l > 31) {
      logWarning("Physics.layerMask: layer " + std::to_string(l) + " is outside 0..31; skipped");
      continue;
    }
    mask |= 1u << l;
  }
  return static_cast<int>(mask);
}

}  // namespace engine
