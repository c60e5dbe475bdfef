#pragma once
// The six planes of a camera's view, for culling what lies wholly outside it.

#include <array>

#include "engine/render/Mesh.h"

namespace engine {

struct Frustum {
  std::array<vec4, 6> planes{};  // normals pointing inwards, unit length

  /// The planes of a view-projection matrix.
  static Frustum of(const glm::mat4& viewProj) {
    const glm::mat4 t = glm::transpose(viewProj);
    Frustum f{{t[3] + t[0], t[3] - t[0], t[3] + t[1], t[3] - t[1], t[3] + t[2], t[3] - t[2]}};
    for (vec4& q : f.planes) q /= glm::length(vec3(q));
    return f;
  }
  /// Whether the box lies wholly on the outer side of one of the planes (a box that crosses
  /// a corner of the view outside it may still count as in: it is drawn, and clipped).
  bool outside(const Bounds& b) const {
    for (const vec4& q : planes) {
      const vec3 n(q);
      if (glm::dot(n, b.center) + q.w < -glm::dot(glm::abs(n), b.extents)) return true;
    }
    return false;
  }
};

}  // namespace engine
