#pragma once
// The action camera's seam: a camera kit that follows a bullet (for example in slow
// motion) hands each new bullet a preset, and the bullet tells the preset what happens to
// it. A scene may have no action camera at all; bullets then skip every notification.

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace kits {

/// One bullet's view of the action camera. Lives on the camera's objects; bullets hold it
/// through a Ref, so a preset that is destroyed simply stops receiving notifications.
class ActionPreset : public engine::Component {
 public:
  /// The bullet has just been fired.
  virtual void Shoot(engine::GameObject& bullet) { (void)bullet; }
  /// The launch detector found a target with a hit handler at `point`.
  virtual void FirstDetected(engine::GameObject& bullet, engine::Component& handler, engine::vec3 point) {
    (void)bullet, (void)handler, (void)point;
  }
  /// The in-flight detector found a target ahead (once per bullet).
  virtual void TargetDetected(engine::GameObject& bullet, engine::Component& handler, engine::vec3 point) {
    (void)bullet, (void)handler, (void)point;
  }
  /// The bullet hit a target with a hit handler in flight.
  virtual void TargetHit(engine::GameObject& bullet, engine::Component& handler, engine::vec3 point) {
    (void)bullet, (void)handler, (void)point;
  }
  /// The bullet is finished (it no longer casts rays and goes shortly).
  virtual void BulletDestroyed() {}
};

/// The camera kit itself, found in the scene by the bullets.
class ActionCamera : public engine::Component {
 public:
  /// A preset for one new bullet, or nullptr when the camera hands none out now.
  virtual ActionPreset* takePreset() = 0;
};

}  // namespace kits
