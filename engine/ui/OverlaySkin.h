#pragma once
// Styles of the immediate-mode overlay: how a label or a box draws its text.

#include <memory>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"
#include "engine/ui/TextAnchor.h"

namespace engine {

struct OverlayStyle {
  /// Pixels.
  int fontSize = 14;
  TextAnchor alignment = TextAnchor::UpperLeft;
  Color textColor{0.9f, 0.9f, 0.9f, 1};
  bool wordWrap = false;
  /// Drawn behind the content, stretched to the rectangle (boxes); nullptr: nothing.
  TextureRef background;
  /// Plain colour behind the content when there is no background texture (alpha 0: none).
  Color backgroundColor = Color::clear();
};

/// The default style of each kind of element.
struct OverlaySkin {
  OverlayStyle label;
  OverlayStyle box = boxDefault();

  static OverlayStyle boxDefault() {
    OverlayStyle s;
    s.alignment = TextAnchor::UpperCenter;
    s.backgroundColor = {0, 0, 0, 0.6f};
    return s;
  }
};

using OverlaySkinRef = std::shared_ptr<OverlaySkin>;

}  // namespace engine
