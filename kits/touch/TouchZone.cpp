/*
 * Feeds the frame-to-frame motion of one latched finger into two axes, and optionally holds a
 * button meanwhile.
 */
#include "kits/touch/TouchZone.h"

#include "engine/input/Touch.h"
#include "engine/ui/UiSystem.h"

namespace kits {

void TouchZone::poll(TouchControls& controls, const std::vector<engine::Touch>& touches) {
  const engine::Touch* mine = nullptr;
  for (const engine::Touch& t : touches) {
    if (t.fingerId == finger_) mine = &t;
    // The UI is tested only at touch-down, so a drag that later crosses a widget continues.
    if (finger_ < 0 && t.phase == engine::TouchPhase::Began && inside(t.position) &&
        !(ignoreUi && engine::UiSystem::current().hitTest(t.position))) {
      finger_ = t.fingerId;
      mine = &t;
    }
  }
  if (!mine) {
    finger_ = -1;
    return;
  }
  // Added before the lift check, so the last frame's motion still counts: 100 pixels at 0.005 add
  // 0.5.
  controls.addAxis(axisX, mine->deltaPosition.x * sensitivity);
  controls.addAxis(axisY, mine->deltaPosition.y * sensitivity);
  if (mine->phase == engine::TouchPhase::Ended || mine->phase == engine::TouchPhase::Cancelled) {
    finger_ = -1;
    return;
  }
  if (!buttonName.empty()) controls.holdButton(buttonName);
}

void TouchZone::onDisable() {
  finger_ = -1;
  TouchControl::onDisable();
}

}  // namespace kits
