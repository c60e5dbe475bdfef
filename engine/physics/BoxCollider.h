#pragma once
// A box: centre and full size in the object's own units (the object's scale applies).

#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider final : public Collider {
 public:
  vec3 center() const { return center_; }
  void setCenter(vec3 c);
  /// Full size along x, y, z; negative components are taken as positive, zero as a sliver.
  vec3 size() const { return size_; }
  void setSize(vec3 s);

  vec3 closestPoint(vec3 point) const override;
  Shape shape() const override;
  void describe(nlohmann::json& out) const override;

 private:
  vec3 center_{0.0f};
  vec3 size_{1.0f};
};

}  // namespace engine
