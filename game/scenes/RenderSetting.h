#pragma once
// The player's choice of the 3D view's resolution, kept in the settings store: Auto lets the
// view's resolution follow the frame time (the picture stays smooth on a slow machine, the UI
// stays sharp), Sharp always draws it at the screen's full resolution. A scale the window
// host was started with (--render-scale) overrides the choice for that run.

#include <string>

#include "engine/core/Math.h"

namespace engine {
class Button;
class GameObject;
class RenderSystem;
}  // namespace engine

struct RenderSetting {
  /// "RenderScaleMode": 1 Auto, 2 Sharp; unset or anything else: Auto.
  static constexpr const char* kKey = "RenderScaleMode";
  /// What the host asked for this run: a fixed scale (0.25..1), < 0 adaptive whatever the
  /// player chose, 0 (the default) the player's choice.
  static float hostScale;

  static bool sharp();
  /// Stores the choice and applies it at once.
  static void setSharp(bool sharp);
  /// Sets the render system's scale as the choice (or the host's scale) says.
  static void apply(engine::RenderSystem& render);
  /// The toggle's label: "Render: Auto", "Render: Sharp", or the host's fixed scale ("Render: 75 %").
  static std::string label();
  /// A button that switches between Auto and Sharp (shown, not pressable, when the host decides).
  static engine::Button* addToggle(engine::GameObject* parent, engine::vec2 anchor, engine::vec2 size, engine::vec2 pos);
};
