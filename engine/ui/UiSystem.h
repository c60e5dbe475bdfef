#pragma once
// The UI of every loaded scene: what the canvases draw, in which order, and which widget a
// touch presses. Draw order: canvases by ascending sortOrder (equal orders in scene
// order), and within a canvas depth first in hierarchy order, so later siblings draw on
// top. A press goes to the top-most raycast target under the finger and then to the
// nearest widget (Button, Slider) on it or its parents; when that widget cannot be pressed,
// or the top-most target belongs to no widget, the press does nothing (it does not fall
// through to what is covered).

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"

namespace engine {

class Canvas;
class Graphic;
class Selectable;

class UiSystem : public System {
 public:
  /// One graphic to draw: its screen rectangle (pixels, origin bottom-left) and its colour with the widget tint applied.
  struct DrawItem {
    Graphic* graphic;
    Canvas* canvas;
    Rect rect;
    Color color;
  };

  UiSystem();
  /// The UI system of the current engine (made on first use).
  static UiSystem& current() { return Engine::current().system<UiSystem>(); }

  int order() const override { return 100; }  // after InputSystem: reads this frame's touches
  /// Delivers this frame's touches to the widgets (presses, drags, clicks on release).
  void input() override;

  /// Every graphic to draw now, back to front. The pointers live until the end of the frame.
  std::vector<DrawItem> drawList() const;
  /// The root canvases that draw, back to front.
  std::vector<Canvas*> canvases() const;
  /// The top-most raycast target at a pixel (origin bottom-left), or nullptr.
  Graphic* hitTest(vec2 pixel) const;
  /// The widget a press at this pixel reaches (it may be unable to take it), or nullptr.
  Selectable* selectableAt(vec2 pixel) const;
  /// The finger went down on some raycast target (so game code may leave this touch to the UI).
  bool touchOverUi(int fingerId) const;

 private:
  struct Press {
    int finger;
    Ref<Selectable> target;
    bool overUi;
  };
  std::vector<Press> presses_;
};

}  // namespace engine
