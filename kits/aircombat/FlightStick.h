#pragma once
// The flight stick of a touch screen: a finger that goes down in the control's area (not on
// a UI widget) sets the stick's centre where it lands; dragging it away deflects the stick
// by the distance over Radius pixels (at most 1), feeding two named axes, until it lifts.

#include <string>

#include "engine/core/Math.h"
#include "kits/touch/TouchControls.h"

namespace kits {

class FlightStick : public TouchControl {
 public:
  std::string axisX = "Horizontal";
  std::string axisY = "Vertical";
  /// Pixels of drag for a full deflection.
  float Radius = 120;
  /// Draws a ring where the finger went down and a knob under it.
  bool draw = true;
  /// Controls over the stick's area (a fire button): a finger that goes down on one is theirs.
  std::vector<engine::Ref<TouchControl>> exclude;
  /// This frame's deflection, x right and y up, each -1..1.
  engine::vec2 value() const { return value_; }
  int finger() const { return finger_; }

  void poll(TouchControls& controls, const std::vector<engine::Touch>& touches) override;
  void onDisable() override;
  void onOverlay() override;
  std::string typeName() const override { return "FlightStick"; }

 private:
  bool excluded(engine::vec2 touchPixel) const;
  int finger_ = -1;
  engine::vec2 origin_{0.0f}, at_{0.0f}, value_{0.0f};
};

}  // namespace kits
