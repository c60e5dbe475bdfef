#pragma once
// Scene queries against the physics world of the current engine: ray casts (the nearest hit,
// or every hit along a segment), sphere overlaps, and the world's gravity. Layers 0..31 are
// the bits of a 32-bit mask: bit n passes layer n, and -1 (every bit) passes every layer.

#include <initializer_list>
#include <limits>
#include <optional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

class Collider;
class Rigidbody;
class Transform;

/// Whether a query reports trigger colliders.
enum class TriggerHits { Hit, Ignore };

/// One hit of a ray cast. The data is a snapshot: keep the collider through its Ref, which
/// reads empty once the collider is destroyed.
struct RaycastHit {
  Ref<Collider> collider;
  vec3 point{0.0f};    // world point where the ray meets the surface
  vec3 normal{0.0f};   // unit surface normal there, on the side the ray came from
  float distance = 0;  // from the ray's origin to the point, in world units

  /// The body the hit collider moves with, or nullptr (a static collider, or the collider is gone).
  Rigidbody* rigidbody() const;
  /// The hit collider's transform, or nullptr when the collider is gone.
  Transform* transform() const;
};

struct Physics {
  static constexpr int kAllLayers = -1;
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();
  /// Longest ray actually cast; an infinite length is cut to this.
  static constexpr float kMaxRayLength = 100000.0f;

  /// The nearest hit of the ray from `origin` along `direction` (any length but zero) within
  /// `maxDistance`, on layers of `layerMask`; nothing for a zero-length or non-finite ray.
  static std::optional<RaycastHit> raycast(vec3 origin, vec3 direction, float maxDistance = kInfinity,
                                           int layerMask = kAllLayers, TriggerHits triggers = TriggerHits::Hit);
  /// As above, filling `hit`; returns whether something was hit (`hit` is untouched when not).
  static bool raycast(vec3 origin, vec3 direction, RaycastHit& hit, float maxDistance = kInfinity,
                      int layerMask = kAllLayers, TriggerHits triggers = TriggerHits::Hit);
  /// Every collider the ray crosses within `maxDistance`, nearest first, one hit per collider.
  /// A ray that starts inside a convex collider does not hit that collider.
  static std::vector<RaycastHit> raycastAll(vec3 origin, vec3 direction, float maxDistance = kInfinity,
                                            int layerMask = kAllLayers, TriggerHits triggers = TriggerHits::Hit);
  /// The nearest hit on the segment from `from` to `to`; returns whether something was hit.
  static bool linecast(vec3 from, vec3 to, RaycastHit& hit, int layerMask = kAllLayers,
                       TriggerHits triggers = TriggerHits::Hit);
  /// Every enabled collider that overlaps the sphere, once each, in no particular order. The
  /// pointers are valid until the end of the frame; check destroyed() after destroying things.
  static std::vector<Collider*> overlapSphere(vec3 centre, float radius, int layerMask = kAllLayers,
                                              TriggerHits triggers = TriggerHits::Hit);

  /// Gravity of the world in units/s² (default (0, -9.81, 0)).
  static vec3 gravity();
  static void setGravity(vec3 g);
  /// Pushes transform changes made since the last step into the world at once. Queries do
  /// this by themselves once per phase of the frame; call it after moving colliders by hand
  /// when a query in the same callback must see the new place.
  static void syncTransforms();

  /// The mask that passes exactly these layers (numbers outside 0..31 are logged and skipped).
  static int layerMask(std::initializer_list<int> layers);
  /// Whether `layerMask` passes `layer` (false outside 0..31).
  static bool passes(int layerMask, int layer) {
    return layer >= 0 && layer <= 31 && ((static_cast<unsigned>(layerMask) >> layer) & 1u) != 0;
  }
};

}  // namespace engine
