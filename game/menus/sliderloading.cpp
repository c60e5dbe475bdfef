#include "game/menus/sliderloading.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

void sliderloading::onEnable() {
  // The value is not reset: the scene shows the bar at 0 the first time.
  loadcheck = true;
}

void sliderloading::onUpdate() {
  engine::Slider* slider = loadingslider.get();
  if (loadcheck && slider) {
    slider->setValue(slider->value() + 0.1f * engine::Time::deltaTime());
    // Halves round to the even neighbour.
    getValue = static_cast<int>(std::nearbyint(slider->value() * 100.0f));
    if (engine::Text* t = loadingtext.get()) t->text = std::to_string(getValue) + "%";
  }
  if (getValue == 92) {
    engine::setActive(BottleObject, false);
    engine::setActive(BrokenBottle, true);
  }
  if (slider && slider->value() >= 1) loadcheck = false;
}

void sliderloading::describe(nlohmann::json& out) const {
  out["loadcheck"] = loadcheck;
  out["getValue"] = getValue;
}
