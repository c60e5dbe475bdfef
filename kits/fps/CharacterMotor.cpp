#include "kits/fps/CharacterMotor.h"

#include <glm/geometric.hpp>

#include "engine/core/Engine.h"
#include "engine/physics/CharacterController.h"

namespace kits {

float CharacterMotor::speed() const { return glm::length(velocity_); }

void CharacterMotor::onWake() { controller_ = getComponent<engine::CharacterController>(); }

void CharacterMotor::onUpdate() {
  const float dt = engine::Time::deltaTime();
  if (dt <= 0) {
    velocity_ = engine::vec3(0.0f);
    return;
  }
  engine::vec3 move(0.0f);
  if (canControl) {
    engine::vec3 input = inputMoveDirection;
    input.y = 0;
    if (glm::length(input) > 1) input = glm::normalize(input);
    // Walk in the body's own axes, kept level: looking up does not lift the walk.
    const engine::GameObject* h = heading.get();
    const engine::Transform& axes = h ? h->transform() : transform();
    engine::vec3 forward = axes.forward(), right = axes.right();
    forward.y = right.y = 0;
    if (glm::length(forward) > 0) forward = glm::normalize(forward);
    if (glm::length(right) > 0) right = glm::normalize(right);
    move = (right * input.x + forward * input.z) * maxSpeed * speedFactor;
  }
  // A jump starts on the press while grounded, not again while the button stays held.
  const bool jumpNow = canControl && inputJump && !jumpHeld_ && grounded_;
  jumpHeld_ = inputJump;
  if (jumpNow) verticalSpeed_ = jumpSpeed;
  else if (grounded_ && verticalSpeed_ < 0) verticalSpeed_ = -1;  // keeps the body pressed to the floor
  verticalSpeed_ -= gravity * dt;

  const engine::vec3 displacement = (move + engine::vec3(0, verticalSpeed_, 0)) * dt;
  const engine::vec3 before = transform().position();
  if (engine::CharacterController* cc = controller_.get()) {
    cc->move(displacement);
    grounded_ = cc->isGrounded();
    if (grounded_ && verticalSpeed_ < 0) verticalSpeed_ = 0;
  } else {
    // No controller: walk on the level the body is at, wherever a scene puts it.
    grounded_ = true;
    verticalSpeed_ = 0;
    transform().setPosition(before + engine::vec3(displacement.x, 0, displacement.z));
  }
  velocity_ = (transform().position() - before) / dt;
}

}  // namespace kits
