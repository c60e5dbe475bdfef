#pragma once
// The root of a UI tree. Canvases draw in ascending sortOrder (later ones on top, and
// receive presses first); within a canvas, elements draw in hierarchy order, later
// siblings on top. With a reference resolution the canvas's units scale with the screen.

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Canvas : public Component {
 public:
  int sortOrder = 0;
  /// The resolution the layout was made for (0, 0: no scaling, one unit is one pixel).
  vec2 referenceResolution{0.0f, 0.0f};
  /// 0 scales with the screen width, 1 with its height, between: a blend (geometric).
  float matchWidthOrHeight = 0;
  /// Drawn after the immediate-mode overlay instead of before it: a HUD that must stay
  /// readable over full-screen overlay pictures (a scope mask) sets this.
  bool aboveOverlay = false;

  /// Screen pixels per canvas unit.
  float scaleFactor() const;

  void onEnable() override;
  std::string typeName() const override { return "Canvas"; }
  void describe(nlohmann::json& out) const override;
};

}  // namespace engine
