/*
 * Keeps the measures of a capsule and supplies them to the physics world through shape(). Each
 * setter checks its value first, keeps the old one when it is refused, and reports an accepted
 * change through shapeChanged. The nearest-point query works in world space, on a segment with a
 * radius around it.
 */
#include "engine/physics/CapsuleCollider.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/physics/ShapeMath.h"

namespace engine {

void CapsuleCollider::setCenter(vec3 c) {
  if (!physics_detail::finite(c)) {
    logWarning("CapsuleCollider on \"" + name() + "\": centre is not finite; ignored");
    return;
  }
  center_ = c;
  shapeChanged();
}

void CapsuleCollider::setRadius(float r) {
  if (!std::isfinite(r) || r < 0) {
    logWarning("CapsuleCollider on \"" + name() + "\": radius " + std::to_string(r) + " is not usable; kept " +
        std::to_string(radius_));
    return;
  }
  radius_ = r;
  shapeChanged();
}

void CapsuleCollider::setHeight(float h) {
  if (!std::isfinite(h) || h < 0) {
    logWarning("CapsuleCollider on \"" + name() + "\": height " + std::to_string(h) + " is not usable; kept " +
        std::to_string(height_));
    return;
  }
  height_ = h;
  shapeChanged();
}

void CapsuleCollider::setDirection(int axis) {
  if (axis < 0 || axis > 2) {
    logWarning("CapsuleCollider on \"" + name() + "\": direction " + std::to_string(axis) + " is not 0, 1 or 2; kept " +
        std::to_string(direction_));
    return;
  }
  // Setting the same axis again returns early and spares the world a rebuild.
  if (axis == direction_) return;
  direction_ = axis;
  shapeChanged();
}

vec3 CapsuleCollider::closestPoint(vec3 point) const {
  const glm::mat4 m = worldMatrix();
  const vec3 s = glm::abs(physics_detail::scaleOf(m));
  const int a = direction_;
  // The two axes across the capsule are found modulo 3: for direction 1 they are 2 and 0. The
  // larger scale wins, which keeps the cross-section round.
  const float r = radius_ * std::max(s[(a + 1) % 3], s[(a + 2) % 3]);
  vec3 axis(0.0f);
  axis[a] = 1;
  // The segment's half length in the object's units, so that the object's scale gives the world length.
  const float halfSegment = s[a] > 0 ? std::max(0.0f, height_ * 0.5f - r / s[a]) : 0.0f;
  // The matrix applies the scale to the segment. With default sizes and scale (1, 2, 1),
  // halfSegment is 1 - 0.5 / 2 = 0.75, or 1.5 in the world; adding the radius 0.5 gives 2, half
  // the scaled height of 4.
  const vec3 p0 = vec3(m * vec4(center_ - axis * halfSegment, 1.0f));
  const vec3 p1 = vec3(m * vec4(center_ + axis * halfSegment, 1.0f));
  return physics_detail::nearestInBall(point, physics_detail::nearestOnSegment(point, p0, p1), r);
}

Collider::Shape CapsuleCollider::shape() const {
  Shape s;
  s.kind = Shape::Kind::Capsule;
  s.center = center_;
  s.radius = radius_;
  s.height = height_;
  s.axis = direction_;
  return s;
}

void CapsuleCollider::describe(nlohmann::json& out) const {
  out["center"] = {center_.x, center_.y, center_.z};
  out["radius"] = radius_;
  out["height"] = height_;
  out["direction"] = direction_;
  out["trigger"] = isTrigger();
}

}  // namespace engine
