#pragma once
// The layout rectangle of a UI element, anchored inside its parent's rectangle (the
// nearest ancestor with a UiRect; the canvas or the screen when there is none).
//
// Anchors and pivot are fractions of the parent (0,0 bottom-left, 1,1 top-right). The
// element's corners sit at the anchors plus offsets: its size is the anchors' span plus
// sizeDelta, and its pivot sits at the pivot's place between the anchors plus
// anchoredPosition. Units are canvas units: pixels, unless the canvas scales to a
// reference resolution. The transform's pose is not applied.

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Canvas;

class UiRect : public Component {
 public:
  vec2 anchorMin{0.5f, 0.5f};
  vec2 anchorMax{0.5f, 0.5f};
  vec2 pivot{0.5f, 0.5f};
  vec2 anchoredPosition{0.0f, 0.0f};
  vec2 sizeDelta{100.0f, 100.0f};

  /// Fills the parent: anchors at the corners, no offsets.
  void stretchToParent();
  /// Anchors and pivot at one point of the parent (fractions), with this size, offset by `position`.
  void place(vec2 anchor, vec2 size, vec2 position = vec2(0.0f));

  /// The rectangle in canvas units, origin at the canvas's bottom-left corner.
  Rect canvasRect() const;
  /// The rectangle in screen pixels, origin bottom-left.
  Rect screenRect() const;
  /// The outermost canvas this element is under (nullptr when none: it lays out on the screen).
  Canvas* rootCanvas() const;

  std::string typeName() const override { return "UiRect"; }
  void describe(nlohmann::json& out) const override;

 private:
  const UiRect* parentRect() const;
};

}  // namespace engine
