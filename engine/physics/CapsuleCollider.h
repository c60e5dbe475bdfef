#pragma once
// A capsule: centre, radius, full height (caps included) along one of the object's axes.
// The axis can change at any time (an upright figure that falls over lies along z).

#include "engine/physics/Collider.h"

namespace engine {

class CapsuleCollider final : public Collider {
 public:
  vec3 center() const { return center_; }
  void setCenter(vec3 c);
  float radius() const { return radius_; }
  /// A negative or non-finite radius is logged and ignored.
  void setRadius(float r);
  /// Full height, caps included; a height below twice the radius makes a sphere.
  float height() const { return height_; }
  void setHeight(float h);
  /// The axis the capsule lies along: 0 x, 1 y, 2 z. Other values are logged and ignored.
  int direction() const { return direction_; }
  void setDirection(int axis);

  vec3 closestPoint(vec3 point) const override;
  Shape shape() const override;
  void describe(nlohmann::json& out) const override;

 private:
  vec3 center_{0.0f};
  float radius_ = 0.5f;
  float height_ = 2.0f;
  int direction_ = 1;
};

}  // namespace engine
