#pragma once
// A touch zone: a finger that goes down inside it drags two named axes (by default the
// look axes "Mouse X" and "Mouse Y") by how far it moves each frame, until it lifts, even
// when it leaves the zone. A finger that goes down on the UI is left to it. Optionally holds a named button while the finger is down.

#include <string>

#include "kits/touch/TouchControls.h"

namespace kits {

class TouchZone : public TouchControl {
 public:
  std::string axisX = "Mouse X";
  std::string axisY = "Mouse Y";
  /// Axis units per pixel moved (y up is positive).
  float sensitivity = 0.005f;
  /// Held while the zone's finger is down; empty: none.
  std::string buttonName;
  /// A finger that goes down on a UI widget or picture is left to the UI.
  bool ignoreUi = true;

  /// The finger that drags the zone, or -1.
  int finger() const { return finger_; }

  void poll(TouchControls& controls, const std::vector<engine::Touch>& touches) override;
  void onDisable() override;
  std::string typeName() const override { return "TouchZone"; }

 private:
  int finger_ = -1;
};

}  // namespace kits
