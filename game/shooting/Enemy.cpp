/*
 * Each update runs in a fixed order: decide, test the ground, turn, choose pose and direction,
 * then move. The decision leaves a goal and a state that the later steps read, and the ground test
 * decides both whether an idle creature is moved and whether its fall speeds up. The animation
 * player is fetched through a cache, so the model can be swapped while running.
 */
#include "game/shooting/Enemy.h"

#include <glm/geometric.hpp>
#include <nlohmann/json.hpp>

#include "engine/anim/Animation.h"
#include "engine/core/Engine.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"

void Enemy::onStart() {
  if (!Myself) Myself = &gameObject();
  characterController = getComponent<engine::CharacterController>();
  if (engine::Animation* anim = animation()) anim->playQueued(IdlePose);
}

engine::Animation* Enemy::animation() {
  engine::GameObject* model = Myself.get();
  if (!model) return nullptr;
  engine::Animation* held = animation_.get();
  if (model != animationOf_.get() || !held || !held->gameObject().activeInHierarchy()) {
    animation_ = model->getComponentInChildren<engine::Animation>();
    animationOf_ = model;
  }
  return animation_.get();
}

bool Enemy::groundCheck() const {
  const engine::CharacterController* cc = characterController.get();
  if (!cc) return false;
  if (cc->isGrounded()) return true;
  const engine::vec3 centre = transform().transformPoint(cc->center());
  return engine::Physics::raycast(centre, engine::vec3(0, -1, 0), DistanceToGround + 0.1f).has_value();
}

// A pose already playing is left alone, because this is called every frame and would otherwise
// keep restarting the fade.
void Enemy::crossFade(const std::string& pose) {
  if (engine::Animation* anim = animation(); anim && !anim->isPlaying(pose)) anim->crossFade(pose, 0.3f);
}

void Enemy::onUpdate() {
  const float dt = engine::Time::deltaTime();
  if (timethink <= 0) {
    // The goal is drawn around the world origin, not around the creature. The countdown is in
    // updates, so 300 lasts about 5 s at 60 frames a second.
    targetPosition = engine::vec3(engine::Random::range(-200, 200), 0, engine::Random::range(-200, 200));
    timethink = engine::Random::range(100, 500);
    state = engine::Random::range(0, 2);
  } else {
    timethink -= 1;
  }
  isGrounded = groundCheck();

  engine::Transform& t = transform();
  const engine::vec3 at = t.position();
  // Levelling the goal with the creature keeps the turn upright and the run direction horizontal.
  targetPosition.y = at.y;
  const engine::vec3 to = targetPosition - at;
  if (glm::length(to) > 1e-4f) t.setRotation(engine::slerpClamped(t.rotation(), engine::lookRotation(to), 5 * dt));

  if (state == 0) {
    crossFade(RunPose);
    const engine::vec3 dir = glm::length(to) > 1e-4f ? glm::normalize(to) : engine::vec3(0.0f);
    // With Slip 10 and a dt of 0.02, a fifth of the gap to the wanted direction closes per frame.
    moveDirection += (dir - moveDirection) * engine::clamp01(dt * Slip);
  } else {
    crossFade(IdlePose);
    moveDirection = engine::vec3(0.0f);
  }
  const engine::vec3 step = engine::vec3(moveDirection.x, fallvelocity, moveDirection.z) * Speed * dt;
  // Standing idle on the ground it stays where it is: no sweep of the mover for nothing.
  if (engine::CharacterController* cc = characterController.get(); cc && !(state == 1 && isGrounded)) cc->move(step);
  if (!isGrounded) fallvelocity += -90 * GravityMult * dt;
}

void Enemy::describe(nlohmann::json& out) const {
  out["state"] = state;
  out["timethink"] = timethink;
}
