/*
 * Records overlay calls into per-engine lists instead of drawing them. Each public call ends in
 * record(), which picks the list, and draw() empties both lists and resets the drawing state for
 * the next round of calls.
 */
#include "engine/ui/Overlay.h"

#include "engine/input/Screen.h"

namespace engine {

void OverlaySystem::draw() {
  commands.clear();
  topmostCommands.clear();
  topmost = false;
  defaultSkin = OverlaySkin{};
  skin.reset();
  color = Color::white();
}

OverlaySkin& Overlay::skin() {
  OverlaySystem& s = sys();
  // draw() rebuilds the default skin, but only lets go of a set one, whose edits stay in the
  // shared object.
  return s.skin ? *s.skin : s.defaultSkin;
}

void Overlay::record(OverlayCommand c) {
  c.color = sys().color;
  (sys().topmost ? sys().topmostCommands : sys().commands).push_back(std::move(c));
}

void Overlay::label(Rect rect, std::string_view text) { label(rect, text, skin().label); }

void Overlay::label(Rect rect, std::string_view text, const OverlayStyle& style) {
  record({OverlayCommand::Kind::Label, rect, std::string(text), nullptr, ScaleMode::StretchToFill, style, {}});
}

void Overlay::texture(Rect rect, const TextureRef& texture, ScaleMode mode) {
  if (!texture) return;
  record({OverlayCommand::Kind::Texture, rect, {}, texture, mode, {}, {}});
}

void Overlay::box(Rect rect, std::string_view text) { box(rect, text, skin().box); }

void Overlay::box(Rect rect, std::string_view text, const OverlayStyle& style) {
  record({OverlayCommand::Kind::Box, rect, std::string(text), nullptr, ScaleMode::StretchToFill, style, {}});
}

Rect Overlay::toScreen(Rect r) {
  // With a screen 1080 high, y = 100 and height 50 give 930, the rectangle's bottom edge.
  return {r.x, static_cast<float>(Screen::height()) - r.y - r.height, r.width, r.height};
}

}  // namespace engine
