#pragma once
// The desktop's way to aim, beside the touch path and onto the same operations: the right
// mouse button raises the scope at once (the trigger's ActiveSniperScope) and lowers it on
// release (DisableSniperScope); the left button fires (GunHanddle.Shoot) while the scope is
// up; while the right button is held the cursor is locked and mouse motion turns the view.
// The wheel (zoom) and Shift (hold the breath) are the touch-control input controller's.
// Escape asks the scene to pause or resume. The look sensitivity of mouse and drag comes
// from the setting "MouseSensitivity" (percent, 100 when unset).

#include <functional>

#include "engine/core/Component.h"

namespace kits {
class TouchZone;
}
class GunHanddle;
class SniperTriggerOnTouch;

class DesktopAim : public engine::Component {
 public:
  static constexpr const char* kSensitivityKey = "MouseSensitivity";
  static constexpr int kMinSensitivity = 25, kMaxSensitivity = 400;
  /// Look axis units per pixel of drag or mouse motion at 100 %.
  static constexpr float kBaseLookScale = 0.005f;

  engine::Ref<SniperTriggerOnTouch> trigger;
  engine::Ref<GunHanddle> holder;
  /// The drag zone that turns the view; its sensitivity follows the setting.
  engine::Ref<kits::TouchZone> dragZone;
  /// Escape pressed; the scene pauses or resumes.
  std::function<void()> onEscape;
  /// True while something else owns the mouse (the bullet camera plays): presses are not shots.
  std::function<bool()> inputBlocked;

  /// The stored sensitivity in percent, within its bounds.
  static int sensitivityPercent();
  static void setSensitivityPercent(int percent);
  bool aiming() const { return aiming_; }

  void onEnable() override;
  void onUpdate() override;
  void onDisable() override;
  std::string typeName() const override { return "DesktopAim"; }

 private:
  void beginAim();
  void endAim();
  bool aiming_ = false;
  bool restoreTouch_ = false;
};
