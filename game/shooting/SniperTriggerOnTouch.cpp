/*
 * Adds up touch time on each late update while ShootingUsingTouch is set, and compares it with
 * onTouchStayTime twice: first to raise the scope, then on release to decide whether to shoot.
 * scopeIsActive links the two halves, as the delayed lowering clears what the raise set. Delayed
 * steps are started by name through invoke, so those strings and the method table have to change
 * together.
 */
#include "game/shooting/SniperTriggerOnTouch.h"

#include <algorithm>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Slider.h"
#include "game/shooting/GunHanddle.h"
#include "game/shooting/SniperZoom.h"

void SniperTriggerOnTouch::onStart() {
  if (engine::GameObject* player = currentPlayer.get()) gunHandleRef = player->getComponent<GunHanddle>();
}

void SniperTriggerOnTouch::onLateUpdate() {
  if (!ShootingUsingTouch) return;
  const std::vector<engine::Touch>& touches = engine::InputSystem::current().touches();
  if (!touches.empty()) {
    calculateSatyTime += engine::Time::deltaTime();
    // Stopping at the threshold keeps the test below true for the rest of the hold. The inner max
    // stops the upper bound falling under 0.1, since std::clamp needs ordered bounds. With
    // onTouchStayTime 1, a first frame of 0.02 s gives 0.1 and a long hold rests at 1.
    calculateSatyTime = std::clamp(calculateSatyTime, 0.1f, std::max(0.1f, onTouchStayTime));
    if (calculateSatyTime >= onTouchStayTime) {
      ActiveSniperScope();
      engine::logDebug("is touch pressed " + std::to_string(touches.size()));
    }
  }
  if (touches.empty() || touches.front().phase != engine::TouchPhase::Ended) return;
  if (calculateSatyTime >= onTouchStayTime) {
    if (GunHanddle* holder = gunHandleRef.get()) holder->Shoot();
    invoke("DisableSniperScope", 0.5f);
  }
  // Reset after a short tap as well, so the time of separate taps does not add up to a hold.
  calculateSatyTime = 0.1f;
}

void SniperTriggerOnTouch::ActiveSniperScope() {
  if (scopeIsActive) return;
  if (SniperZoom* zoom = sniperZoomRef.get()) zoom->SliderValue(1);
  scopeIsActive = true;
}

void SniperTriggerOnTouch::DisableSniperScope() {
  if (SniperZoom* zoom = sniperZoomRef.get()) {
    zoom->SliderValue(0);
    if (engine::Slider* s = zoom->slider.get()) s->setValue(0);
  }
  scopeIsActive = false;
}

void SniperTriggerOnTouch::ActiveTouchContol() { ShootingUsingTouch = true; }
void SniperTriggerOnTouch::DisableTouchContol() { ShootingUsingTouch = false; }
void SniperTriggerOnTouch::ActiveTouchContolWithDelay() { invoke("ActiveTouchContol", 1.5f); }

const engine::MethodTable& SniperTriggerOnTouch::methods() const {
  static const auto table = engine::MethodTable::of<SniperTriggerOnTouch>("SniperTriggerOnTouch", [](auto& t) {
    t.call("ActiveSniperScope", &SniperTriggerOnTouch::ActiveSniperScope);
    t.call("DisableSniperScope", &SniperTriggerOnTouch::DisableSniperScope);
    t.call("ActiveTouchContol", &SniperTriggerOnTouch::ActiveTouchContol);
    t.call("DisableTouchContol", &SniperTriggerOnTouch::DisableTouchContol);
    t.call("ActiveTouchContolWithDelay", &SniperTriggerOnTouch::ActiveTouchContolWithDelay);
  });
  return table;
}
