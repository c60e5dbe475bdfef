#pragma once
// What game code reads: this frame's touches, keys, mouse, named axes and buttons, and the
// virtual input that on-screen controls drive. Static functions on the current engine's
// InputSystem (hosts feed events there). Positions are pixels with the origin at the
// bottom-left corner of the screen.
//
// Named axes: "Horizontal" (A/D, left/right arrows), "Vertical" (S/W, down/up arrows),
// smoothed toward -1..1 at 3 units per second; "Mouse X", "Mouse Y" (pointer motion of this
// frame, 0.1 per pixel); "Mouse ScrollWheel" (0.1 per wheel notch).
// Named buttons: "Jump" (space), "Fire1" (left mouse, left ctrl), "Fire2" (right mouse,
// left alt), "Fire3" (middle mouse, left shift), "Submit" (return, space), "Cancel" (escape).

#include <string_view>
#include <vector>

#include "engine/input/InputSystem.h"

namespace engine {

struct Input {
  // [SECTION] Touches
  /// Fingers on the screen this frame, in the order they went down (lifted ones included in the frame they end).
  static int touchCount() { return static_cast<int>(sys().touches().size()); }
  /// The i-th touch of this frame; out of range asserts (release builds: a cancelled touch with finger id -1).
  static const Touch& touch(int i);
  static const std::vector<Touch>& touches() { return sys().touches(); }

  // [SECTION] Keys and mouse
  /// The key is down.
  static bool keyHeld(Key k) { return sys().keyHeld(k); }
  /// The key went down in this frame.
  static bool keyPressed(Key k) { return sys().keyPressed(k); }
  /// The key went up in this frame.
  static bool keyReleased(Key k) { return sys().keyReleased(k); }
  static bool mouseHeld(MouseButton b) { return sys().mouseHeld(b); }
  static bool mousePressed(MouseButton b) { return sys().mousePressed(b); }
  static bool mouseReleased(MouseButton b) { return sys().mouseReleased(b); }
  /// The pointer in pixels, origin bottom-left.
  static vec2 mousePosition() { return sys().mousePosition(); }
  /// Wheel notches of this frame (y > 0 away from the user).
  static vec2 scrollDelta() { return sys().scrollDelta(); }

  // [SECTION] Named axes and buttons (an unknown name reads 0 / false and is logged once)
  static float axis(std::string_view name) { return sys().axis(name); }
  /// The axis without smoothing (-1, 0, 1 for key axes).
  static float axisRaw(std::string_view name) { return sys().axisRaw(name); }
  static bool buttonHeld(std::string_view name) { return sys().buttonHeld(name); }
  /// The button went down in this frame.
  static bool buttonPressed(std::string_view name) { return sys().buttonPressed(name); }
  static bool buttonReleased(std::string_view name) { return sys().buttonReleased(name); }

  // [SECTION] Virtual input (on-screen sticks and buttons)
  /// The virtual axis adds to the real one of that name (key axes stay within -1..1) until cleared.
  static void setVirtualAxis(std::string_view name, float value) { sys().setVirtualAxis(name, value); }
  static void clearVirtualAxis(std::string_view name) { sys().clearVirtualAxis(name); }
  /// The virtual part alone.
  static float virtualAxis(std::string_view name) { return sys().virtualAxis(name); }
  /// While pressed, the virtual button counts as the named button.
  static void pressVirtualButton(std::string_view name) { sys().pressVirtualButton(name); }
  static void releaseVirtualButton(std::string_view name) { sys().releaseVirtualButton(name); }
  static bool virtualButtonHeld(std::string_view name) { return sys().virtualButtonHeld(name); }
  static bool virtualButtonPressed(std::string_view name) { return sys().virtualButtonPressed(name); }
  static bool virtualButtonReleased(std::string_view name) { return sys().virtualButtonReleased(name); }

 private:
  static InputSystem& sys() { return InputSystem::current(); }
};

}  // namespace engine
