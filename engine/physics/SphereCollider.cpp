/*
 * Stores a sphere in object units and answers nearest-point queries in world space. The setters
 * refuse unusable values and keep the old ones; accepted changes call shapeChanged, and shape()
 * hands out the unscaled numbers for the world to scale itself.
 */
#include "engine/physics/SphereCollider.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/physics/ShapeMath.h"

namespace engine {

void SphereCollider::setCenter(vec3 c) {
  if (!physics_detail::finite(c)) {
    logWarning("SphereCollider on \"" + name() + "\": centre is not finite; ignored");
    return;
  }
  center_ = c;
  shapeChanged();
}

void SphereCollider::setRadius(float r) {
  if (!std::isfinite(r) || r < 0) {
    logWarning("SphereCollider on \"" + name() + "\": radius " + std::to_string(r) + " is not usable; kept " +
        std::to_string(radius_));
    return;
  }
  radius_ = r;
  shapeChanged();
}

vec3 SphereCollider::closestPoint(vec3 point) const {
  const glm::mat4 m = worldMatrix();
  const vec3 c = vec3(m * vec4(center_, 1.0f));
  // Same scale rule as the world's own sphere: radius 0.5 at scale (1, 3, 2) gives 1.5. A point
  // inside is returned as it is.
  return physics_detail::nearestInBall(point, c, radius_ * physics_detail::maxAbs(physics_detail::scaleOf(m)));
}

Collider::Shape SphereCollider::shape() const {
  Shape s;
  s.kind = Shape::Kind::Sphere;
  s.center = center_;
  s.radius = radius_;
  return s;
}

void SphereCollider::describe(nlohmann::json& out) const {
  out["center"] = {center_.x, center_.y, center_.z};
  out["radius"] = radius_;
  out["trigger"] = isTrigger();
}

}  // namespace engine
