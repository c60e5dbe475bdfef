#include "game/shooting/HoldToAimFeedback.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/input/InputSystem.h"
#include "game/shooting/Gun.h"
#include "game/shooting/SniperTriggerOnTouch.h"

void HoldToAimFeedback::onStart() {
  if (engine::GameObject* v = weaponView.get()) {
    restPosition_ = v->transform().localPosition();
    restRotation_ = v->transform().localRotation();
  }
}

void HoldToAimFeedback::onUpdate() {
  SniperTriggerOnTouch* t = trigger.get();
  Gun* g = gun.get();
  if (!t || !g) return;
  const bool fingerDown = !engine::InputSystem::current().touches().empty();
  const bool holding = t->ShootingUsingTouch && fingerDown && !t->scopeIsActive && !Gun::Zooming;
  // The trigger counts from 0.1 s (its floor) to its hold time.
  const float span = std::max(0.01f, t->onTouchStayTime - 0.1f);
  const float target = holding ? std::clamp((t->calculateSatyTime - 0.1f) / span, 0.0f, 1.0f) : 0.0f;

  if (holding) {
    heldFor_ += engine::Time::deltaTime();
  } else if (heldFor_ > 0) {
    const bool early = !t->scopeIsActive && !Gun::Zooming && heldFor_ >= minimumAttempt;
    if (early && !hinted_ && onEarlyRelease) {
      hinted_ = true;
      onEarlyRelease();
    }
    heldFor_ = 0;
  }

  // Rising follows the hold exactly; settling back is quick but not a jump.
  const float p = target >= progress_ ? target : std::max(target, progress_ - engine::Time::deltaTime() * 6);
  if (p == 0 && progress_ == 0) {
    baseFov_ = g->fovTemp;  // at rest the gun's unzoomed view is the one to come back to
    return;
  }
  if (Gun::Zooming) {
    // The scope took over: its own zoom easing narrows the view from here.
    progress_ = 0;
    apply(0);
    return;
  }
  progress_ = p;
  apply(p);
}

void HoldToAimFeedback::onDisable() {
  if (progress_ > 0) apply(0);
  progress_ = 0;
}

void HoldToAimFeedback::apply(float p) {
  const float s = p * p * (3 - 2 * p);  // ease in and out
  if (engine::GameObject* v = weaponView.get()) {
    v->transform().setLocalPosition(restPosition_ + raisedOffset * s);
    v->transform().setLocalRotation(restRotation_ * engine::quat(engine::vec3(glm::radians(raisedPitch * s), 0, 0)));
  }
  // The gun eases its view towards fovTemp whenever the scope is down: moving that target
  // narrows the view smoothly, and putting it back lets the view widen again.
  if (Gun* g = gun.get(); g && baseFov_ > 0) g->fovTemp = baseFov_ * (1 - narrowing * s);
}
