#pragma once
// Shows that a hold is working before the scope comes up: while a finger (or the left
// button) stays down and the hold time runs, the rifle rises towards the eye and the view
// starts to narrow, both in step with the hold; a lift before the hold time lets them
// settle back. The rifle moves through the weapon camera, never its own model, so the
// weapon's animations and sway stay as they are. The first lift that came too early in a
// level calls onEarlyRelease once (the scene shows its "hold to aim" hint there).

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

class Gun;
class SniperTriggerOnTouch;

class HoldToAimFeedback : public engine::Component {
 public:
  engine::Ref<SniperTriggerOnTouch> trigger;
  engine::Ref<Gun> gun;
  /// The weapon camera's object: it moves towards the rifle as the hold runs.
  engine::Ref<engine::GameObject> weaponView;
  /// Where the weapon camera goes at the end of the hold, and how far it pitches (degrees).
  engine::vec3 raisedOffset{0.14f, -0.1f, 0.16f};
  float raisedPitch = -8;
  /// How much of the field of view is gone at the end of the hold.
  float narrowing = 0.22f;
  /// Holds shorter than this are taps on something else, not an attempt to aim.
  float minimumAttempt = 0.15f;
  std::function<void()> onEarlyRelease;

  /// 0 at rest, 1 when the hold has reached the trigger's hold time.
  float progress() const { return progress_; }

  void onStart() override;
  void onUpdate() override;
  void onDisable() override;
  std::string typeName() const override { return "HoldToAimFeedback"; }

 private:
  void apply(float p);
  float progress_ = 0;
  float heldFor_ = 0;
  float baseFov_ = 0;
  bool hinted_ = false;
  engine::vec3 restPosition_{0.0f};
  engine::quat restRotation_{1, 0, 0, 0};
};
