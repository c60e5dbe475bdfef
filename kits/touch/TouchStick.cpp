/*
 * Turns the pull of one latched finger into two axis values and draws the base and knob. Polling
 * sets the knob position and value that drawing and the getters use later. The finger keeps the
 * stick until it lifts, is cancelled or vanishes, even outside the base.
 */
#include "kits/touch/TouchStick.h"

#include <cmath>
#include <memory>

#include <glm/geometric.hpp>

#include "engine/input/Screen.h"
#include "engine/input/Touch.h"
#include "engine/ui/Overlay.h"

namespace kits {

void TouchStick::poll(TouchControls& controls, const std::vector<engine::Touch>& touches) {
  const engine::Rect r = screenArea();
  const engine::vec2 centre = r.center();
  const float radius = r.width / 2;
  // Preset so that the early return without a finger leaves the knob centred.
  knob_ = centre;
  const engine::Touch* mine = nullptr;
  for (const engine::Touch& t : touches) {
    if (t.fingerId == finger_) mine = &t;
    if (finger_ < 0 && t.phase == engine::TouchPhase::Began && inside(t.position)) {
      finger_ = t.fingerId;
      mine = &t;
    }
  }
  value_ = engine::vec2(0.0f);
  if (!mine || mine->phase == engine::TouchPhase::Ended || mine->phase == engine::TouchPhase::Cancelled) {
    finger_ = -1;
    return;
  }
  const engine::vec2 p(mine->position.x, static_cast<float>(engine::Screen::height()) - mine->position.y);
  engine::vec2 offset = radius > 0 ? (p - centre) / radius : engine::vec2(0.0f);
  // Keeps the direction and caps the length: with radius 50, a pull of 100 pixels right gives 2,
  // cut to 1.
  if (glm::length(offset) > 1) offset = glm::normalize(offset);
  knob_ = centre + offset * radius;
  // The knob still follows the finger here, but value_ stays 0 and the axes get nothing.
  if (glm::length(offset) < deadZone) return;
  value_ = engine::vec2(offset.x, -offset.y);  // screen y runs down, the axis up
  controls.addAxis(axisX, value_.x);
  controls.addAxis(axisY, value_.y);
}

void TouchStick::onDisable() {
  finger_ = -1;
  value_ = engine::vec2(0.0f);
  TouchControl::onDisable();
}

}  // namespace kits

namespace kits {

namespace {

// A soft white disc, the stand-in when the scene gives no pictures.
engine::TextureRef disc() {
  // Weak, so the cache alone does not keep the texture alive; it is rebuilt after the last holder
  // lets go.
  static std::weak_ptr<engine::Texture> cached;
  if (auto t = cached.lock()) return t;
  const int n = 64;
  auto t = std::make_shared<engine::Texture>(n, n, "touch_disc");
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      const float dx = (x + 0.5f) / n * 2 - 1, dy = (y + 0.5f) / n * 2 - 1;
      const float d = std::sqrt(dx * dx + dy * dy);
      // Clear outside the circle, opaque on the rim, 0.45 within.
      t->setPixel(x, y, {1, 1, 1, d > 1 ? 0.0f : (d > 0.92f ? 1.0f : 0.45f)});
    }
  cached = t;
  return t;
}

}  // namespace

void TouchStick::onOverlay() {
  if (!draw) return;
  const engine::Rect r = screenArea();
  // The overlay colour is shared state, so it is put back after drawing.
  const engine::Color before = engine::Overlay::color();
  engine::Overlay::setColor({1, 1, 1, 0.5f});
  engine::Overlay::texture(r, baseImage ? baseImage : disc());
  const float side = r.width * 0.45f;
  engine::Overlay::setColor({1, 1, 1, 0.8f});
  engine::Overlay::texture({knob_.x - side / 2, knob_.y - side / 2, side, side}, knobImage ? knobImage : disc());
  engine::Overlay::setColor(before);
}

}  // namespace kits
