#pragma once
// Something a canvas draws: an image or a text. It lays out by the UiRect on its object
// and, when it is a raycast target, takes presses and covers what is drawn below it.

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Canvas;
class UiRect;

class Graphic : public Component {
 public:
  Color color = Color::white();
  /// Takes presses (and so covers the widgets below it).
  bool raycastTarget = true;

  /// The UiRect of this object, or nullptr.
  UiRect* rect() const;
  /// Where it is drawn, in screen pixels with the origin bottom-left (empty without a UiRect).
  Rect screenRect() const;
  /// The outermost canvas it is under, or nullptr (then it is neither drawn nor pressed).
  Canvas* rootCanvas() const;

  void onEnable() override;
};

}  // namespace engine
