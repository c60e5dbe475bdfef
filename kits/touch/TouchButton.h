#pragma once
// An on-screen button: held while a finger that went down on it stays down, which holds a
// named button of the kit (by default "Fire1").

#include <string>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"
#include "kits/touch/TouchControls.h"

namespace kits {

class TouchButton : public TouchControl {
 public:
  std::string buttonName = "Fire1";
  /// Text on the button (empty: none).
  std::string label;
  engine::TextureRef image;
  engine::Color color{1, 1, 1, 0.35f};
  bool draw = true;

  bool held() const { return finger_ >= 0; }

  void poll(TouchControls& controls, const std::vector<engine::Touch>& touches) override;
  void onDisable() override;
  void onOverlay() override;
  std::string typeName() const override { return "TouchButton"; }

 private:
  int finger_ = -1;
};

}  // namespace kits
