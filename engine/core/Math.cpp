#include "engine/core/Math.h"

#include <algorithm>
#include <cmath>

namespace engine {

glm::mat4 poseMatrix(vec3 position, quat rotation, vec3 scale) {
  glm::mat4 m = glm::mat4_cast(rotation);
  m[0] *= scale.x;
  m[1] *= scale.y;
  m[2] *= scale.z;
  m[3] = glm::vec4(position, 1.0f);
  return m;
}

quat eulerToQuat(vec3 d) {
  const vec3 r = glm::radians(d);
  // R = Ry * Rx * Rz: roll first, then pitch, then yaw.
  return glm::angleAxis(r.y, vec3(0, 1, 0)) * glm::angleAxis(r.x, vec3(1, 0, 0)) * glm::angleAxis(r.z, vec3(0, 0, 1));
}

vec3 quatToEuler(quat q) {
  const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  auto R = [&](int row, int col) { return m[col][row]; };  // GLM stores columns
  const float sx = -R(1, 2);
  float x, y, z;
  if (std::fabs(sx) < 0.99999f) {
    x = std::asin(sx);
    y = std::atan2(R(0, 2), R(2, 2));
    z = std::atan2(R(1, 0), R(1, 1));
  } else {  // looking straight up or down: yaw and roll share one axis, put it all in yaw
    x = sx > 0 ? glm::half_pi<float>() : -glm::half_pi<float>();
    y = std::atan2(-R(2, 0), R(0, 0));
    z = 0;
  }
  return {wrapDegrees(glm::degrees(x)), wrapDegrees(glm::degrees(y)), wrapDegrees(glm::degrees(z))};
}

quat angleAxis(float degrees, vec3 axis) { return glm::angleAxis(glm::radians(degrees), glm::normalize(axis)); }

float wrapDegrees(float d) {
  float w = std::fmod(d, 360.0f);
  if (w < 0) w += 360.0f;
  if (w >= 360.0f) w = 0;  // fmod of a tiny negative can round up to exactly 360
  // Snap values a hair under a whole degree count, left by float round-off, to it.
  const float r = std::round(w * 1e4f) / 1e4f;
  return r >= 360.0f ? 0.0f : r;
}

float lerpClamped(float a, float b, float t) { return a + (b - a) * clamp01(t); }

quat lookRotation(vec3 forward, vec3 up) {
  if (glm::length(forward) < 1e-6f) return quat(1, 0, 0, 0);
  const vec3 f = glm::normalize(forward);
  vec3 r = glm::cross(up, f);
  if (glm::length(r) < 1e-6f) r = glm::cross(vec3(0, 0, 1), f);  // looking along up
  if (glm::length(r) < 1e-6f) r = vec3(1, 0, 0);
  r = glm::normalize(r);
  return glm::normalize(glm::quat_cast(glm::mat3(r, glm::cross(f, r), f)));
}

quat slerpClamped(quat a, quat b, float t) {
  if (glm::dot(a, b) < 0) b = -b;
  return glm::normalize(glm::slerp(a, b, clamp01(t)));
}

quat rotateTowards(quat from, quat to, float maxDegrees) {
  if (glm::dot(from, to) < 0) to = -to;
  const float angle = glm::degrees(2.0f * std::acos(std::min(1.0f, std::abs(glm::dot(from, to)))));
  if (angle <= maxDegrees || angle < 1e-4f) return glm::normalize(to);
  return slerpClamped(from, to, maxDegrees / angle);
}

// Ericson, Real-Time Collision Detection 5.1.5: the region of the triangle p projects into.
vec3 nearestOnTriangle(vec3 p, vec3 a, vec3 b, vec3 c) {
  const vec3 ab = b - a, ac = c - a, ap = p - a;
  const float d1 = glm::dot(ab, ap), d2 = glm::dot(ac, ap);
  if (d1 <= 0 && d2 <= 0) return a;
  const vec3 bp = p - b;
  const float d3 = glm::dot(ab, bp), d4 = glm::dot(ac, bp);
  if (d3 >= 0 && d4 <= d3) return b;
  const float vc = d1 * d4 - d3 * d2;
  if (vc <= 0 && d1 >= 0 && d3 <= 0) return a + ab * (d1 / (d1 - d3));
  const vec3 cp = p - c;
  const float d5 = glm::dot(ab, cp), d6 = glm::dot(ac, cp);
  if (d6 >= 0 && d5 <= d6) return c;
  const float vb = d5 * d2 - d1 * d6;
  if (vb <= 0 && d2 >= 0 && d6 <= 0) return a + ac * (d2 / (d2 - d6));
  const float va = d3 * d6 - d5 * d4;
  if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0) return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
  const float denom = va + vb + vc;
  if (!(denom != 0)) return a;
  const float v = vb / denom, w = vc / denom;
  return a + ab * v + ac * w;
}

}  // namespace engine
