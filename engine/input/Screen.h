#pragma once
// The screen the game draws on: size in pixels and density. The host sets it (the window
// on resize, the headless host from its options); it starts at 1280 x 720, 96 dpi.

#include "engine/core/Engine.h"

namespace engine {

/// The screen values of one engine (kept as a system so each engine has its own).
class ScreenState : public System {
 public:
  int width = 1280;
  int height = 720;
  float dpi = 96;
  bool cursorLocked = false;
};

struct Screen {
  /// Width in pixels.
  static int width() { return state().width; }
  /// Height in pixels.
  static int height() { return state().height; }
  /// Dots per inch.
  static float dpi() { return state().dpi; }
  /// Called by the host: the drawable size in pixels (values below 1 become 1).
  static void setSize(int width, int height);
  static void setDpi(float dpi);
  /// The game asks for relative mouse motion: the pointer is hidden and held in the window,
  /// and motion keeps arriving however far the mouse travels. The window host applies it.
  static void setCursorLocked(bool locked) { state().cursorLocked = locked; }
  static bool cursorLocked() { return state().cursorLocked; }

 private:
  static ScreenState& state() { return Engine::current().system<ScreenState>(); }
};

}  // namespace engine
