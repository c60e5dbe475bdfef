#pragma once
// Internal to engine/physics: poses read from object matrices, and nearest points on simple
// shapes (for closestPoint()).

#include <algorithm>
#include <cmath>

#include "engine/core/Math.h"

namespace engine::physics_detail {

inline bool finite(vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

/// Position, rotation and (positive) scale of an object matrix without shear.
struct Pose {
  vec3 position{0.0f};
  quat rotation{1, 0, 0, 0};
  vec3 scale{1.0f};
};

inline Pose decompose(const glm::mat4& m) {
  Pose p;
  p.position = vec3(m[3]);
  vec3 x(m[0]), y(m[1]), z(m[2]);
  p.scale = vec3(glm::length(x), glm::length(y), glm::length(z));
  constexpr float tiny = 1e-12f;
  if (!(p.scale.x > tiny && p.scale.y > tiny && p.scale.z > tiny)) return p;  // collapsed: no rotation to read
  x /= p.scale.x;
  y -= x * glm::dot(x, y);
  const float ly = glm::length(y);
  if (!(ly > tiny)) return p;
  y /= ly;
  p.rotation = glm::normalize(glm::quat_cast(glm::mat3(x, y, glm::cross(x, y))));
  return p;
}

inline vec3 scaleOf(const glm::mat4& m) {
  return {glm::length(vec3(m[0])), glm::length(vec3(m[1])), glm::length(vec3(m[2]))};
}

/// The point of the segment a-b nearest to p.
inline vec3 nearestOnSegment(vec3 p, vec3 a, vec3 b) {
  const vec3 ab = b - a;
  const float len2 = glm::dot(ab, ab);
  if (!(len2 > 0)) return a;
  return a + ab * std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f);
}

/// The point of a ball (centre c, radius r) nearest to p; p itself when inside.
inline vec3 nearestInBall(vec3 p, vec3 c, float r) {
  const vec3 d = p - c;
  const float len = glm::length(d);
  return len <= r ? p : c + d * (r / len);
}

inline float maxAbs(vec3 v) { return std::max({std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}); }

}  // namespace engine::physics_detail
