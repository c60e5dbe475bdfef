/*
 * Places the object each frame at an offset computed from phase_ and added to the local position
 * saved in onStart, which must therefore run first.
 */
#include "game/scenes/PlaceholderMover.h"

#include <cmath>

#include "engine/core/Engine.h"

void PlaceholderMover::onStart() { origin_ = transform().localPosition(); }

void PlaceholderMover::onUpdate() {
  const float dt = engine::Time::deltaTime();
  if (mode == Mode::Patrol) {
    if (distance <= 0 || speed <= 0) return;
    // A triangle wave: from the start out to +distance, back through it to -distance, and again.
    phase_ += dt * speed;
    // With distance 2 the period is 8, and p at 1, 3, 5 and 7 gives offsets 1, 1, -1 and -1.
    const float period = 4 * distance;
    const float p = std::fmod(phase_, period);
    float offset = p < distance ? p : p < 3 * distance ? 2 * distance - p : p - 4 * distance;
    const engine::vec3 dir = glm::length(axis) > 0 ? glm::normalize(axis) : engine::vec3(1, 0, 0);
    transform().setLocalPosition(origin_ + dir * offset);
  } else {
    phase_ += dt * speed;
    const float a = glm::radians(phase_);
    // Taking radius off z makes the offset zero at phase 0, so the circle begins at the starting
    // point.
    transform().setLocalPosition(origin_ + engine::vec3(std::sin(a) * radius, 0, std::cos(a) * radius - radius));
    transform().setLocalEulerAngles(engine::vec3(0, phase_ + 90, 0));
  }
}
