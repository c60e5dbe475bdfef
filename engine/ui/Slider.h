#pragma once
// A slider: a value between min and max (optionally whole numbers), set by code or by
// dragging a finger along it. Every change of the value runs onValueChanged with the new
// value. The optional fill and handle rects follow the value.

#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class UiRect;

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Selectable {
 public:
  float minValue = 0;
  float maxValue = 1;
  bool wholeNumbers = false;
  SliderDirection direction = SliderDirection::LeftToRight;
  /// Stretched from the start to the value (its anchors are set).
  Ref<UiRect> fillRect;
  /// Placed at the value (its anchors are set).
  Ref<UiRect> handleRect;
  UiEvent onValueChanged;

  float value() const { return value_; }
  /// Clamps to min..max (rounds with wholeNumbers); runs onValueChanged when the value changes.
  void setValue(float v);
  /// As setValue, without running onValueChanged.
  void setValueWithoutNotify(float v);
  /// The value as 0..1 of the range.
  float normalizedValue() const;
  void setNormalizedValue(float n);

  void onEnable() override;
  std::string typeName() const override { return "Slider"; }
  void describe(nlohmann::json& out) const override;

 protected:
  void pointerDown(const Touch& t) override;
  void pointerDrag(const Touch& t) override;

 private:
  float clampValue(float v) const;
  void follow(const Touch& t);
  void updateVisuals();
  float value_ = 0;
};

}  // namespace engine
