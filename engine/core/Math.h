#pragma once
// Shared value types: GLM vectors and quaternions, colours and screen rectangles.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using glm::quat;
using glm::vec2;
using glm::vec3;
using glm::vec4;

/// A colour with components in 0..1.
struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  friend bool operator==(const Color&, const Color&) = default;
  static constexpr Color white() { return {1, 1, 1, 1}; }
  static constexpr Color black() { return {0, 0, 0, 1}; }
  static constexpr Color clear() { return {0, 0, 0, 0}; }
  static constexpr Color red() { return {1, 0, 0, 1}; }
  static constexpr Color green() { return {0, 1, 0, 1}; }
  static constexpr Color yellow() { return {1, 0.92f, 0.016f, 1}; }
  static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1}; }
};

/// A rectangle: x, y of its corner and its size. Screen rectangles in pixels.
struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  bool contains(vec2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
  vec2 center() const { return {x + width / 2, y + height / 2}; }
  friend bool operator==(const Rect&, const Rect&) = default;
};

/// Euler angles in degrees (x pitch, y yaw, z roll; applied z, then x, then y) to a rotation.
quat eulerToQuat(vec3 degrees);
/// The matrix that scales, then turns, then moves: a pose as a transform holds it.
glm::mat4 poseMatrix(vec3 position, quat rotation, vec3 scale = vec3(1.0f));
/// The same with the turn as Euler angles in degrees.
inline glm::mat4 poseMatrix(vec3 position, vec3 eulerDegrees = vec3(0.0f), vec3 scale = vec3(1.0f)) {
  return poseMatrix(position, eulerToQuat(eulerDegrees), scale);
}
/// A rotation to Euler angles in degrees, each in [0, 360).
vec3 quatToEuler(quat q);
/// Rotation of `degrees` about `axis` (any length but zero).
quat angleAxis(float degrees, vec3 axis);
/// The angle in [0, 360) equal to `degrees` modulo 360.
float wrapDegrees(float degrees);
/// Linear interpolation with t clamped to 0..1.
float lerpClamped(float a, float b, float t);
/// Clamps to 0..1.
inline float clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
/// The rotation whose forward (+Z) axis points along `forward` with its up axis towards `up`;
/// no rotation for a zero `forward`.
quat lookRotation(vec3 forward, vec3 up = vec3(0, 1, 0));
/// Turns `from` towards `to` by at most `maxDegrees` (reaching `to` when it is nearer).
quat rotateTowards(quat from, quat to, float maxDegrees);
/// Spherical interpolation with t clamped to 0..1, along the shorter way.
quat slerpClamped(quat a, quat b, float t);

/// The point of triangle a, b, c nearest to p (a, for a triangle of no area).
vec3 nearestOnTriangle(vec3 p, vec3 a, vec3 b, vec3 c);

}  // namespace engine
