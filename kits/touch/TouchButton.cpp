/*
 * Latches a finger that goes down inside the rectangle and renews the named hold each frame until
 * that finger lifts, is cancelled or drops out of the touch list, even if it slides off.
 */
#include "kits/touch/TouchButton.h"

#include <algorithm>

#include "engine/input/Touch.h"
#include "engine/ui/Overlay.h"

namespace kits {

void TouchButton::poll(TouchControls& controls, const std::vector<engine::Touch>& touches) {
  const engine::Touch* mine = nullptr;
  for (const engine::Touch& t : touches) {
    if (t.fingerId == finger_) mine = &t;
    if (finger_ < 0 && t.phase == engine::TouchPhase::Began && inside(t.position)) {
      finger_ = t.fingerId;
      mine = &t;
    }
  }
  // The lifting frame adds no hold, so the release shows in that same frame unless another source
  // holds the name.
  if (!mine || mine->phase == engine::TouchPhase::Ended || mine->phase == engine::TouchPhase::Cancelled) {
    finger_ = -1;
    return;
  }
  controls.holdButton(buttonName);
}

void TouchButton::onDisable() {
  finger_ = -1;
  TouchControl::onDisable();
}

}  // namespace kits

namespace kits {

void TouchButton::onOverlay() {
  if (!draw) return;
  const engine::Rect r = screenArea();
  engine::OverlayStyle style = engine::Overlay::skin().box;
  style.alignment = engine::TextAnchor::MiddleCenter;
  style.fontSize = static_cast<int>(std::max(12.0f, r.height * 0.3f));
  style.background = image;
  // Doubled opacity marks the held state: 0.35 becomes 0.7, capped at 1.
  style.backgroundColor = held() ? engine::Color{color.r, color.g, color.b, std::min(1.0f, color.a * 2)} : color;
  engine::Overlay::box(r, label, style);
}

}  // namespace kits
