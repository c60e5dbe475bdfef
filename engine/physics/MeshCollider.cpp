/*
 * Holds a triangle mesh for the physics world and answers nearest-point queries on it.
 * setTriangles filters the input and stores it, then shape() lends those arrays to the world code.
 * The stored indices must stay in range, because neither closestPoint nor the world's shape
 * building checks them again.
 */
#include "engine/physics/MeshCollider.h"

#include <limits>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/physics/ShapeMath.h"

namespace engine {

void MeshCollider::setTriangles(std::vector<vec3> vertices, std::vector<int> indices) {
  std::vector<int> kept;
  kept.reserve(indices.size());
  std::size_t dropped = 0;
  const auto usable = [&](int i) {
    return i >= 0 && static_cast<std::size_t>(i) < vertices.size() && physics_detail::finite(vertices[i]);
  };
  // Comparing i + 2 with the size, rather than i with size - 2, avoids unsigned wrap-around on an
  // empty list; 7 indices give i = 0 and 3.
  for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
    if (usable(indices[i]) && usable(indices[i + 1]) && usable(indices[i + 2])) {
      kept.insert(kept.end(), {indices[i], indices[i + 1], indices[i + 2]});
    } else {
      ++dropped;
    }
  }
  if (dropped > 0)
    logWarning("MeshCollider on \"" + name() + "\": " + std::to_string(dropped) +
        " triangle(s) with a bad index or vertex left out");
  if (indices.size() % 3 != 0)
    logWarning("MeshCollider on \"" + name() + "\": " + std::to_string(indices.size() % 3) +
        " index(es) after the last whole triangle ignored");
  vertices_ = std::move(vertices);
  indices_ = std::move(kept);
  shapeChanged();
}

vec3 MeshCollider::closestPoint(vec3 point) const {
  const glm::mat4 m = worldMatrix();
  // With no triangles the loop never runs and the object's world origin is returned.
  vec3 best = vec3(m[3]);
  float bestDist = std::numeric_limits<float>::infinity();
  for (std::size_t i = 0; i + 2 < indices_.size(); i += 3) {
    const vec3 a = vec3(m * vec4(vertices_[indices_[i]], 1.0f));
    const vec3 b = vec3(m * vec4(vertices_[indices_[i + 1]], 1.0f));
    const vec3 c = vec3(m * vec4(vertices_[indices_[i + 2]], 1.0f));
    const vec3 q = engine::nearestOnTriangle(point, a, b, c);
    const float d = glm::dot(q - point, q - point);
    if (d < bestDist) {
      bestDist = d;
      best = q;
    }
  }
  return best;
}

Collider::Shape MeshCollider::shape() const {
  Shape s;
  s.kind = Shape::Kind::Mesh;
  // Addresses, not copies: they stay good only while this collider lives.
  s.vertices = &vertices_;
  s.indices = &indices_;
  return s;
}

void MeshCollider::describe(nlohmann::json& out) const {
  out["triangles"] = triangleCount();
  out["trigger"] = isTrigger();
}

}  // namespace engine
