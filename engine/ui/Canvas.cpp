/*
 * Works out a canvas's pixels per unit from the screen size and reports it.
 */
#include "engine/ui/Canvas.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/input/Screen.h"
#include "engine/ui/UiSystem.h"

namespace engine {

float Canvas::scaleFactor() const {
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1.0f;
  const float w = std::log2(static_cast<float>(Screen::width()) / referenceResolution.x);
  const float h = std::log2(static_cast<float>(Screen::height()) / referenceResolution.y);
  const float m = clamp01(matchWidthOrHeight);
  // Blending logarithms makes the mix geometric: ratios 2 and 0.5 at m = 0.5 give exp2(0) = 1,
  // where a plain average gives 1.25.
  return std::exp2(w + (h - w) * m);
}

void Canvas::onEnable() { Engine::current().system<UiSystem>(); }

void Canvas::describe(nlohmann::json& out) const {
  out["sortOrder"] = sortOrder;
  out["scaleFactor"] = scaleFactor();
}

}  // namespace engine
