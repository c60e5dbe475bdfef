/*
 * Walks a bystander between two markers until her first hit, which tips her over and asks the game
 * manager to fail the level. The dead flag joins the two halves: Hit sets it once, and onUpdate
 * stops moving her from then on. She also stands still while either marker is missing.
 */
#include "game/scenes/PlaceholderBystander.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/gameplay/GameManager_LS6.h"

void PlaceholderBystander::Hit() {
  if (dead) return;
  dead = true;
  transform().setLocalEulerAngles(engine::vec3(-80, transform().localEulerAngles().y, 0));
  engine::log("PlaceholderBystander: hit");
  if (auto* source = gameObject().getComponentInChildren<engine::AudioSource>(); source && deathCry) source->playOneShot(deathCry);
  if (GameManager_LS6::instance) GameManager_LS6::instance->OnFailAfter(2.0f);
}

void PlaceholderBystander::onUpdate() {
  engine::GameObject* a = pathA.get();
  engine::GameObject* b = pathB.get();
  if (!a || !b || dead) return;
  if (!placed_) {
    transform().setPosition(a->transform().position());
    placed_ = true;
  }
  const engine::vec3 goal = (towardsB_ ? b : a)->transform().position();
  const engine::vec3 here = transform().position();
  engine::vec3 d = goal - here;
  d.y = 0;
  const float left = glm::length(d);
  const float step = speed * engine::Time::deltaTime();
  // Snapping to the marker once a step would reach it prevents overshoot, and the tiny limit keeps
  // the division by left away from zero.
  if (left <= step || left < 1e-4f) {
    transform().setPosition(engine::vec3(goal.x, here.y, goal.z));
    towardsB_ = !towardsB_;
    return;
  }
  const engine::vec3 dir = d / left;
  transform().setPosition(here + dir * step);
  transform().lookAt(here + dir * step + dir);
}
