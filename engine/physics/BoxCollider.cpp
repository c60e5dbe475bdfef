/*
 * Keeps a box's centre and size and hands them to the physics world. The setters refuse non-finite
 * values, then call shapeChanged so that a collider already in the world is rebuilt.
 */
#include "engine/physics/BoxCollider.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/physics/ShapeMath.h"

namespace engine {

void BoxCollider::setCenter(vec3 c) {
  if (!physics_detail::finite(c)) {
    logWarning("BoxCollider on \"" + name() + "\": centre is not finite; ignored");
    return;
  }
  center_ = c;
  shapeChanged();
}

void BoxCollider::setSize(vec3 s) {
  if (!physics_detail::finite(s)) {
    logWarning("BoxCollider on \"" + name() + "\": size is not finite; ignored");
    return;
  }
  size_ = s;
  shapeChanged();
}

vec3 BoxCollider::closestPoint(vec3 point) const {
  const glm::mat4 m = worldMatrix();
  // A negative size would otherwise swap the clamp's lower and upper bounds.
  const vec3 half = glm::abs(size_) * 0.5f;
  // A scale of zero on some axis leaves no inverse matrix, so the transformed centre is the
  // answer.
  if (std::fabs(glm::determinant(m)) < 1e-12f) return vec3(m * vec4(center_, 1.0f));
  const vec3 local = vec3(glm::inverse(m) * vec4(point, 1.0f));
  return vec3(m * vec4(glm::clamp(local, center_ - half, center_ + half), 1.0f));
}

Collider::Shape BoxCollider::shape() const {
  Shape s;
  s.kind = Shape::Kind::Box;
  s.center = center_;
  s.size = size_;
  return s;
}

void BoxCollider::describe(nlohmann::json& out) const {
  out["center"] = {center_.x, center_.y, center_.z};
  out["size"] = {size_.x, size_.y, size_.z};
  out["trigger"] = isTrigger();
}

}  // namespace engine
