#pragma once
// An on-screen stick: a finger that goes down on its round base pulls the knob; the knob's
// offset from the centre, as a fraction of the radius (at most 1 long, y up), drives two
// named axes, by default "Horizontal" and "Vertical". Lifting the finger recentres it.

#include <string>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"
#include "kits/touch/TouchControls.h"

namespace kits {

class TouchStick : public TouchControl {
 public:
  std::string axisX = "Horizontal";
  std::string axisY = "Vertical";
  /// Offsets shorter than this fraction of the radius count as 0.
  float deadZone = 0.1f;
  /// Drawn over the base and the knob when set; plain discs otherwise.
  engine::TextureRef baseImage, knobImage;
  bool draw = true;

  /// The value of this frame (x right, y up), each in -1..1.
  engine::vec2 value() const { return value_; }
  /// Where the knob is, in top-left screen pixels.
  engine::vec2 knobPosition() const { return knob_; }

  void poll(TouchControls& controls, const std::vector<engine::Touch>& touches) override;
  void onDisable() override;
  void onOverlay() override;
  std::string typeName() const override { return "TouchStick"; }

 private:
  int finger_ = -1;
  engine::vec2 value_{0.0f};
  engine::vec2 knob_{0.0f};
};

}  // namespace kits
