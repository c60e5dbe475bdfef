#pragma once
// A sphere: centre and radius in the object's own units (the largest scale axis applies).

#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider final : public Collider {
 public:
  vec3 center() const { return center_; }
  void setCenter(vec3 c);
  float radius() const { return radius_; }
  /// A negative or non-finite radius is logged and ignored.
  void setRadius(float r);

  vec3 closestPoint(vec3 point) const override;
  Shape shape() const override;
  void describe(nlohmann::json& out) const override;

 private:
  vec3 center_{0.0f};
  float radius_ = 0.5f;
};

}  // namespace engine
