/*
 * Runs the bystander as a small state machine held in `move`, which the frame update, the path
 * triggers and the delayed calls all consult. Walking is one forward step per frame, with the
 * direction coming from the yaw that WalkRight or WalkLeft sets. Clapping suspends the walk until
 * a timed call resumes it. Death is final: the methods that could restart her check for it first,
 * since calls scheduled earlier may still arrive.
 */
#include "game/shooting/GirlAnimations.h"

#include <nlohmann/json.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/gameplay/GameManager_LS6.h"
#include "game/shooting/SoundsBottleShooting.h"

engine::Ref<GirlAnimations> GirlAnimations::instance;

const engine::MethodTable& GirlAnimations::methods() const {
  static const auto table = engine::MethodTable::of<GirlAnimations>("GirlAnimations", [](auto& t) {
    t.call("DeathAnim", &GirlAnimations::DeathAnim);
    t.call("ClappingAnim", &GirlAnimations::ClappingAnim);
    t.call("WalkRight", &GirlAnimations::WalkRight);
    t.call("WalkLeft", &GirlAnimations::WalkLeft);
    t.call("RightMove", &GirlAnimations::RightMove);
    t.call("LeftMove", &GirlAnimations::LeftMove);
    t.call("AfterClapping", &GirlAnimations::AfterClapping);
    t.call("gameOverGirlKilled", &GirlAnimations::gameOverGirlKilled);
    t.call("GirlFreezeRotation", &GirlAnimations::GirlFreezeRotation);
    t.call("RotateDiedGirl", &GirlAnimations::RotateDiedGirl);
  });
  return table;
}

// [SECTION] Lifecycle

void GirlAnimations::onStart() {
  instance = this;
  anim = gameObject().getComponentInChildren<engine::Animator>();
  // Goes through the method table by name, so the string has to stay registered in methods().
  invoke("WalkRight", 0);
}

void GirlAnimations::onDestroy() {
  // Clears the reference only if it still points here, so a bystander that has since taken it over
  // keeps it.
  if (instance.get() == this) instance.reset();
}

void GirlAnimations::onUpdate() {
  // Both walking values step forwards; 0 and 1 differ in the record of the last turn, not in the
  // movement.
  if (move == 0 || move == 1) RightMove();
}

void GirlAnimations::onTriggerEnter(engine::Collider& other) {
  if (move == kDead) return;
  if (other.gameObject().compareTag("path01")) {
    WalkLeft();
    // The value changes only from walking, so a trigger met while clapping turns her but does not
    // end the clap.
    if (move == 1) move = 0;
  } else if (other.gameObject().compareTag("path02")) {
    WalkRight();
    if (move == 0) move = 1;
  }
}

// [SECTION] Walking

void GirlAnimations::playState(const char* state) {
  if (engine::Animator* a = anim.get()) a->play(state);
}

void GirlAnimations::WalkRight() {
  transform().setLocalEulerAngles(engine::vec3(0, 90, 0));
  playState("step_right");
}

void GirlAnimations::WalkLeft() {
  playState("step_left");
  transform().setLocalEulerAngles(engine::vec3(0, -90, 0));
}

void GirlAnimations::RightMove() { transform().translate(engine::vec3(0, 0, girlSpeed * engine::Time::deltaTime())); }

void GirlAnimations::LeftMove() { transform().translate(engine::vec3(0, 0, -girlSpeed * engine::Time::deltaTime())); }

// [SECTION] Clapping

void GirlAnimations::ClappingAnim() {
  if (move == kDead) return;  // a bottle that breaks after her death leaves her where she fell
  playState("clapping");
  if (SoundsBottleShooting* sounds = SoundsBottleShooting::instance.get()) sounds->ClapFunction();
  move = kClapping;
  // While kinematic she is not moved by forces; DeathAnim lifts this again, so she can fall even
  // when hit in the middle of a clap.
  if (auto* body = getComponent<engine::Rigidbody>()) body->setKinematic(true);
  invoke("AfterClapping", 3);
}

void GirlAnimations::AfterClapping() {
  // She may have died within the 3 seconds; without this test the late call would set her walking
  // again.
  if (move == kDead) return;
  playState("step_left");
  move = 0;
}

// [SECTION] Death

void GirlAnimations::DeathAnim() {
  if (move == kDead) return;  // one death, one failure
  if (SoundsBottleShooting* sounds = SoundsBottleShooting::instance.get()) sounds->GirlKilledFunction();
  playState("death");
  if (auto* body = getComponent<engine::Rigidbody>()) {
    // The frozen axes and the kinematic flag both have to go, or physics could not topple her.
    body->setFrozenRotation(engine::AxisMask::None);
    body->setFrozenPosition(engine::AxisMask::None);
    body->setKinematic(false);
  }
  if (auto* capsule = getComponent<engine::CapsuleCollider>()) capsule->setDirection(2);
  transform().setLocalEulerAngles(engine::vec3(-22, 180, 0));
  move = kDead;
  // Leaves 0.8 seconds for the fall before her rotation is locked, well ahead of the level failing
  // at 2 seconds.
  invoke("GirlFreezeRotation", 0.8f);
  // The size test allows a list with fewer than two markers, and entries past the second stay as
  // they are.
  for (std::size_t i = 0; i < 2 && i < WaypointsAry.size(); ++i)
    if (engine::GameObject* marker = WaypointsAry[i].get()) marker->setActive(false);
  engine::log("Value of Move " + std::to_string(move));
  invoke("gameOverGirlKilled", 2);
}

void GirlAnimations::GirlFreezeRotation() {
  if (auto* body = getComponent<engine::Rigidbody>()) body->setFrozenRotation(engine::AxisMask::XYZ);
}

void GirlAnimations::gameOverGirlKilled() {
  if (GameManager_LS6* controller = GameManager_LS6::instance.get()) controller->OnFail();
}

void GirlAnimations::RotateDiedGirl() {
  transform().setLocalEulerAngles(engine::vec3(-30, 170, 0));
  if (auto* body = getComponent<engine::Rigidbody>()) body->setUseGravity(true);
}

void GirlAnimations::describe(nlohmann::json& out) const {
  out["move"] = move;
  out["girlSpeed"] = girlSpeed;
}
