#pragma once
// The immediate-mode overlay: components draw labels, textures and boxes from their overlay
// callback, every frame. Rectangles are in screen pixels with the origin at the TOP-LEFT
// corner and y growing downwards, as immediate-mode GUIs have it (the UI model and the
// input use bottom-left; toScreen converts).
//
// Nothing is drawn at the call: each call is recorded with the style and current colour it
// had, the records of a frame are cleared at the start of that frame's draw phase, and the
// window's renderer draws them after the overlay callbacks (headless, tests read them).
// The current colour, the skin and edits to the default skin last until the frame ends;
// every frame starts with a white colour and the default skin.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/OverlaySkin.h"

namespace engine {

/// How a texture fills its rectangle.
enum class ScaleMode { StretchToFill, ScaleToFit, ScaleAndCrop };

/// One recorded overlay call.
struct OverlayCommand {
  enum class Kind { Label, Texture, Box };
  Kind kind;
  /// Pixels, origin top-left.
  Rect rect;
  std::string text;
  TextureRef texture;
  ScaleMode scaleMode = ScaleMode::StretchToFill;
  /// The style as it was at the call.
  OverlayStyle style;
  /// The current colour at the call (it tints everything drawn).
  Color color = Color::white();
  /// Text colour as drawn: the style's text colour times the current colour.
  Color textColor() const {
    return {style.textColor.r * color.r, style.textColor.g * color.g, style.textColor.b * color.b,
            style.textColor.a * color.a};
  }
};

/// The overlay records of one engine.
class OverlaySystem : public System {
 public:
  int order() const override { return -1000; }  // first in the draw phase: clear before anyone draws
  void draw() override;

  std::vector<OverlayCommand> commands;
  /// Records made while `topmost` is on: drawn over everything, canvases above the overlay included.
  std::vector<OverlayCommand> topmostCommands;
  bool topmost = false;
  OverlaySkin defaultSkin;
  OverlaySkinRef skin;
  Color color = Color::white();
};

struct Overlay {
  /// A label in the current skin's label style.
  static void label(Rect rect, std::string_view text);
  /// A label in the given style.
  static void label(Rect rect, std::string_view text, const OverlayStyle& style);
  /// A texture in a rectangle, tinted by the current colour; a null texture draws nothing.
  static void texture(Rect rect, const TextureRef& texture, ScaleMode mode = ScaleMode::StretchToFill);
  /// A box (background and text) in the current skin's box style.
  static void box(Rect rect, std::string_view text = {});
  static void box(Rect rect, std::string_view text, const OverlayStyle& style);

  /// The current colour, white at the start of each frame.
  static Color color() { return sys().color; }
  static void setColor(Color c) { sys().color = c; }
  /// The skin in use: the one set this frame, else the default skin. Edits last until the frame ends.
  static OverlaySkin& skin();
  /// Uses this skin for the rest of the frame (nullptr: the default skin).
  static void setSkin(OverlaySkinRef skin) { sys().skin = std::move(skin); }

  /// The calls recorded since this frame's draw phase began (the last frame's, between frames).
  static const std::vector<OverlayCommand>& commands() { return sys().commands; }
  /// From now until off (or the frame ends), calls go to the topmost layer, drawn over
  /// everything else (what an SDK puts on the screen).
  static void setTopmost(bool on) { sys().topmost = on; }
  static const std::vector<OverlayCommand>& topmostCommands() { return sys().topmostCommands; }
  /// A top-left rectangle as a bottom-left screen rectangle (for the renderer and hit tests).
  static Rect toScreen(Rect topLeft);

 private:
  static OverlaySystem& sys() { return Engine::current().system<OverlaySystem>(); }
  static void record(OverlayCommand c);
};

}  // namespace engine
