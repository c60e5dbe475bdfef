#include "app/BotAim.h"

#include <cmath>

namespace app::bot {

using engine::vec2;
using engine::vec3;

vec2 anglesOf(vec3 d) {
  return {glm::degrees(std::atan2(d.x, d.z)), glm::degrees(std::atan2(d.y, std::hypot(d.x, d.z)))};
}

vec2 angleDifference(vec2 a, vec2 b) {
  float yaw = std::fmod(a.x - b.x, 360.0f);
  if (yaw > 180) yaw -= 360;
  if (yaw < -180) yaw += 360;
  return {yaw, a.y - b.y};
}

vec3 leadPoint(vec3 point, vec3 velocity, vec3 eye, const std::function<float(float)>& timeTo) {
  // The meeting time depends on where the point will be: a few rounds settle it for anything
  // much slower than the bullet.
  vec3 aim = point;
  for (int i = 0; i < 4; ++i) aim = point + velocity * timeTo(glm::distance(eye, aim));
  return aim;
}

vec2 Hand::dragFor(vec2 error, vec2 lead) const {
  // What is still to come will happen anyway: ask only for the rest.
  const vec2 want = error + lead - pending_;
  return {gain.x != 0 ? want.x / gain.x : 0.0f, gain.y != 0 ? want.y / gain.y : 0.0f};
}

void Hand::moved(vec2 pixels) {
  // The look adds the drag to what it heads for, then closes `ease` of the gap this frame.
  const vec2 ahead = pending_ + pixels * gain;
  expected_ = ahead * ease;
  pending_ = ahead * (1 - ease);
}

void Hand::observe(vec2 turned) {
  for (int axis = 0; axis < 2; ++axis) {
    const float e = expected_[axis];
    if (std::abs(e) < 0.02f) continue;  // too small a turn to tell the gain from the noise
    const float ratio = turned[axis] / e;
    if (ratio < 0.2f || ratio > 5) continue;  // something else turned the view
    // Half way each time in the logarithm: steady, yet a halved gain is found in a few frames.
    const float k = std::sqrt(ratio);
    gain[axis] *= k;
    pending_[axis] *= k;
  }
  expected_ = vec2(0.0f);
}

void Hand::learn(vec2 pixels, vec2 turned) {
  for (int axis = 0; axis < 2; ++axis)
    if (std::abs(pixels[axis]) >= 5 && std::abs(turned[axis]) > 1e-4f) {
      const float g = turned[axis] / pixels[axis];
      if (g > 0) gain[axis] = g;
    }
}

}  // namespace app::bot
