/*
 * Turns one finger's drag into two axis values. Each poll looks up the finger it holds by id, or
 * claims a newly landed one, and works out the deflection from where that finger first touched.
 * The same stored points then drive the drawing, which shows nothing while no finger is held.
 */
#include "kits/aircombat/FlightStick.h"

#include <glm/geometric.hpp>

#include "engine/input/Screen.h"
#include "engine/input/Touch.h"
#include "engine/ui/Overlay.h"
#include "engine/ui/UiSystem.h"

namespace kits {

void FlightStick::poll(TouchControls& controls, const std::vector<engine::Touch>& touches) {
  const engine::Touch* mine = nullptr;
  for (const engine::Touch& t : touches) {
    if (t.fingerId == finger_) mine = &t;
    if (finger_ < 0 && t.phase == engine::TouchPhase::Began && inside(t.position) &&
        !engine::UiSystem::current().hitTest(t.position) && !excluded(t.position)) {
      finger_ = t.fingerId;
      origin_ = t.position;
      mine = &t;
    }
  }
  value_ = engine::vec2(0.0f);
  // A held finger that is missing from the list counts as lifted too, so the stick cannot stay
  // deflected by a touch that is gone.
  if (!mine || mine->phase == engine::TouchPhase::Ended || mine->phase == engine::TouchPhase::Cancelled) {
    finger_ = -1;
    return;
  }
  at_ = mine->position;
  // With Radius 120, a drag of 60 pixels gives 0.5; one of 240 gives 2 and is cut to length 1
  // below, keeping its direction.
  engine::vec2 v = Radius > 0 ? (at_ - origin_) / Radius : engine::vec2(0.0f);
  if (glm::length(v) > 1) v = glm::normalize(v);
  value_ = v;  // touches are bottom-left: up is already positive
  controls.addAxis(axisX, v.x);
  controls.addAxis(axisY, v.y);
}

bool FlightStick::excluded(engine::vec2 p) const {
  for (const engine::Ref<TouchControl>& c : exclude)
    if (const TouchControl* other = c.get(); other && other->isActiveAndEnabled() && other->covers(p)) return true;
  return false;
}

void FlightStick::onDisable() {
  finger_ = -1;
  value_ = engine::vec2(0.0f);
  TouchControl::onDisable();
}

void FlightStick::onOverlay() {
  if (!draw || finger_ < 0) return;
  const float h = static_cast<float>(engine::Screen::height());
  const engine::Color before = engine::Overlay::color();
  engine::Overlay::setColor({1, 1, 1, 0.35f});
  // Touches count y from the bottom and the overlay from the top, hence h - y.
  engine::Overlay::box({origin_.x - Radius, h - origin_.y - Radius, 2 * Radius, 2 * Radius});
  engine::Overlay::setColor({1, 1, 1, 0.7f});
  engine::Overlay::box({at_.x - 22, h - at_.y - 22, 44, 44});
  engine::Overlay::setColor(before);
}

}  // namespace kits
