#pragma once
// The touch-control kit's input: named axes ("Mouse X", "Mouse Y", "Horizontal",
// "Vertical", "Mouse ScrollWheel") and buttons ("Fire1", "Fire2", "Jump") that on-screen
// controls drive, so that game code reads one set of names whether a finger or a desktop
// stands in. Controls (TouchZone, TouchStick, TouchButton) register themselves while they
// are enabled; in the input phase of each frame, right after the engine's touches have
// their phases, every control reads the touches and adds to the axes and holds buttons.
//
// Desktop stand-ins, on top of the controls: the engine's key axes "Horizontal" and
// "Vertical" and its wheel axis; "Fire1" on Left Ctrl, "Fire2" on the right mouse button and Left Alt,
// "Jump" on Space. Mouse motion alone turns nothing unless mouseLook is on: the left button
// is a finger, and a finger drags the view through a touch zone.

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/input/Key.h"

namespace engine {
struct Touch;
}

namespace kits {

class TouchControl;

/// Where a control's rectangle is measured from (screen pixels, top-left origin, y down).
enum class Anchor { Top, Middle, Bottom, TopLeft, TopRight, MiddleLeft, MiddleRight, BottomLeft, BottomRight };

/// A rectangle `area` (x, y relative to the anchor; width, height) resolved on a screen of
/// width w and height h, in top-left pixel coordinates. Halves are integer divisions.
engine::Rect resolveAnchored(engine::Rect area, Anchor anchor, int w, int h);

class TouchControls : public engine::System {
 public:
  /// The kit's input of the current engine (made on first use).
  static TouchControls& current();

  /// After the engine's input system (order -100), before the UI reads presses.
  int order() const override { return -50; }
  void input() override;

  // [SECTION] What game code reads
  /// The named axis: the sum of what the controls gave this frame and the desktop stand-ins.
  float axis(std::string_view name) const;
  /// The named button is held this frame.
  bool buttonHeld(std::string_view name) const;
  /// The named button went down this frame.
  bool buttonPressed(std::string_view name) const;
  /// The named button went up this frame.
  bool buttonReleased(std::string_view name) const;
  /// Plain keys, for the bindings that name keys.
  bool keyHeld(engine::Key key) const;
  bool keyPressed(engine::Key key) const;

  // [SECTION] Settings
  /// True: mouse motion also feeds "Mouse X" and "Mouse Y" (a desktop mouse-look).
  bool mouseLook = false;
  /// "Mouse X"/"Mouse Y" per pixel of mouse motion while mouseLook is on.
  float mouseLookScale = 0.1f;
  /// True: the right mouse button holds "Fire2". A game that gives the right button a meaning
  /// of its own (raising a scope while held) turns it off.
  bool rightButtonIsFire2 = true;
  /// True: the desktop stand-ins (keys, buttons, wheel) count. Tests switch them off to see only the controls.
  bool desktopStandIns = true;

  // [SECTION] What the controls call
  void addAxis(std::string_view name, float value);
  void holdButton(std::string_view name);
  void registerControl(TouchControl& c);
  void unregisterControl(TouchControl& c);

 private:
  std::vector<TouchControl*> controls_;
  std::unordered_map<std::string, float> axes_;
  std::unordered_map<std::string, bool> held_, wasHeld_;
};

/// Base of the on-screen controls: a component that reads touches once a frame.
class TouchControl : public engine::Component {
 public:
  /// Reads this frame's touches and feeds the kit's axes and buttons.
  virtual void poll(TouchControls& controls, const std::vector<engine::Touch>& touches) = 0;

  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;
  /// Whether a touch (bottom-left pixels) lies in the control's rectangle.
  bool covers(engine::vec2 touchPixel) const { return inside(touchPixel); }

 protected:
  /// The control's rectangle on the screen now, top-left origin.
  engine::Rect screenArea() const;
  /// Whether a touch (bottom-left pixels) lies in the control's rectangle.
  bool inside(engine::vec2 touchPixel) const;

 public:
  /// Rectangle in pixels relative to the anchor (x, y, width, height); empty size: the whole screen.
  engine::Rect area{0, 0, 0, 0};
  Anchor anchor = Anchor::Middle;
};

}  // namespace kits
