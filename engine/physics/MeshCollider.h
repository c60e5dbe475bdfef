#pragma once
// Static triangles in the object's own units (the object's scale applies). Triangles take
// no part in a body's motion: under a Rigidbody they follow it and block other bodies, like
// a moving wall, but add no mass. Ray casts hit only their front faces (counter-clockwise
// seen from the front).

#include <vector>

#include "engine/physics/Collider.h"

namespace engine {

class MeshCollider final : public Collider {
 public:
  /// Replaces the triangles: `indices` holds three vertex numbers per triangle. Triangles with
  /// an index out of range or a non-finite vertex are logged and left out.
  void setTriangles(std::vector<vec3> vertices, std::vector<int> indices);
  const std::vector<vec3>& vertices() const { return vertices_; }
  const std::vector<int>& indices() const { return indices_; }
  std::size_t triangleCount() const { return indices_.size() / 3; }

  vec3 closestPoint(vec3 point) const override;
  Shape shape() const override;
  void describe(nlohmann::json& out) const override;

 private:
  std::vector<vec3> vertices_;
  std::vector<int> indices_;  // only whole, valid triangles
};

}  // namespace engine
