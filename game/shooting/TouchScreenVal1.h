#pragma once
// A screen-region touch pad, held by the mobile input controller: it answers whether a
// finger pressed or released it, which way a finger inside it moves, and draws itself. Its
// rectangle is given relative to one of nine screen anchors and resolved again on every
// refresh, so it follows the screen's size and orientation.

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

/// Anchor of a pad's rectangle.
enum class TouchPosition : int {
  Top = 0,
  Middle = 1,
  Bottom = 2,
  TopLeft = 3,
  TopRight = 4,
  MiddleLeft = 5,
  MiddleRight = 6,
  BottomLeft = 7,
  BottomRight = 8,
};

class TouchScreenVal1 {
 public:
  TouchPosition Position = TouchPosition::Middle;
  /// Rectangle in screen pixels relative to the anchor (x, y, width, height).
  engine::Rect ButtonArea{0, 0, 0, 0};
  /// The resolved rectangle, top-left origin.
  engine::Rect AreaTouch{0, 0, 0, 0};
  engine::vec2 controllerPositionTemp{0.0f}, controllerPositionNext{0.0f};
  engine::TextureRef ImgBG, ImgButton;
  bool IsPressed = false;
  engine::vec2 buttonPosition{0.0f}, buttonPositionInitial{0.0f};

  /// A pad anchored in the middle of the screen, resolved at once.
  TouchScreenVal1();
  /// A pad with this rectangle and anchor, resolved at once.
  TouchScreenVal1(engine::Rect area, TouchPosition anchor);

  /// Resolves the rectangle on the current screen and puts the knob at its centre.
  void Initial();
  /// Refresh: a finished touch clears the press, then the rectangle is resolved again.
  void Update();
  /// True when a touch began or rests inside the pad this frame.
  bool OnTouchPress();
  /// True when a touch ended or was cancelled inside the pad this frame.
  bool OnTouchRelease();
  /// The unit direction (y up) the fingers inside the pad moved this frame; (0, 0) when none.
  engine::vec2 OnTouchDirection(bool fixdrag);
  /// The raw drag (screen y down) of the last finger inside the pad from its reference point.
  engine::vec2 OnDragDirection(bool fixdrag);
  /// Refreshes, then draws the background over the area and the knob at buttonPosition.
  void Draw();

  /// The rectangle of `area` for `anchor` on a screen of w × h pixels (halves by integer division).
  static engine::Rect resolve(engine::Rect area, TouchPosition anchor, int w, int h);

 private:
  bool insideArea(engine::vec2 touchPixel, int screenHeight) const;
  engine::vec2 track(bool fixdrag, engine::vec2* lastDiff);
};
