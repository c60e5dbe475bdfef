/*
 * Keeps a slider's value in its range and shows it through the anchors of the fill and the handle.
 * A touch, on going down and on each drag, becomes a fraction of the slider's rectangle, then a
 * value, and ends in setValue(), which updates the visuals and notifies only on a change.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/ui/UiRect.h"

namespace engine {

float Slider::clampValue(float v) const {
  // The comparisons below are all false for NaN, which would pass through them unclamped.
  if (!std::isfinite(v)) v = minValue;
  const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  v = v < lo ? lo : (v > hi ? hi : v);
  return wholeNumbers ? std::round(v) : v;
}

void Slider::setValue(float v) {
  const float next = clampValue(v);
  if (next == value_) return;
  // Stored before the listeners run, so they read the new value; one that sets the same value
  // again stops at the check above.
  value_ = next;
  updateVisuals();
  onValueChanged.invoke(value_, "Slider \"" + name() + "\"");
}

void Slider::setValueWithoutNotify(float v) {
  value_ = clampValue(v);
  updateVisuals();
}

float Slider::normalizedValue() const {
  if (maxValue == minValue) return 0;
  // Holds for a descending range too: from 10 to 0, the value 7.5 gives -2.5 / -10 = 0.25.
  return clamp01((value_ - minValue) / (maxValue - minValue));
}

void Slider::setNormalizedValue(float n) { setValue(minValue + clamp01(n) * (maxValue - minValue)); }

void Slider::onEnable() {
  Selectable::onEnable();
  // Brings a value set under other limits into the current ones, without telling the listeners.
  value_ = clampValue(value_);
  updateVisuals();
}

void Slider::pointerDown(const Touch& t) { follow(t); }

void Slider::pointerDrag(const Touch& t) { follow(t); }

void Slider::follow(const Touch& t) {
  const UiRect* r = getComponent<UiRect>();
  if (!r) return;
  const Rect area = r->screenRect();
  float n = 0;
  switch (direction) {
    case SliderDirection::LeftToRight: n = area.width > 0 ? (t.position.x - area.x) / area.width : 0; break;
    case SliderDirection::RightToLeft: n = area.width > 0 ? 1 - (t.position.x - area.x) / area.width : 0; break;
    case SliderDirection::BottomToTop: n = area.height > 0 ? (t.position.y - area.y) / area.height : 0; break;
    case SliderDirection::TopToBottom: n = area.height > 0 ? 1 - (t.position.y - area.y) / area.height : 0; break;
  }
  setNormalizedValue(n);
}

void Slider::updateVisuals() {
  const float n = normalizedValue();
  const bool horizontal = direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft;
  const bool reversed = direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
  const int axis = horizontal ? 0 : 1;
  if (UiRect* fill = fillRect.get()) {
    // The fill grows from the end where the value is least: at n = 0.25 it spans 0 to 0.25, or
    // 0.75 to 1 when reversed.
    fill->anchorMin[axis] = reversed ? 1 - n : 0;
    fill->anchorMax[axis] = reversed ? 1 : n;
  }
  if (UiRect* handle = handleRect.get()) handle->anchorMin[axis] = handle->anchorMax[axis] = reversed ? 1 - n : n;
}

void Slider::describe(nlohmann::json& out) const {
  out["value"] = value_;
  out["minValue"] = minValue;
  out["maxValue"] = maxValue;
  out["interactable"] = interactable;
}

}  // namespace engine
