#include "engine/ui/Button.h"

#include <nlohmann/json.hpp>

namespace engine {

bool Button::press() {
  if (!canPress()) return false;
  onClick.invoke({}, "Button \"" + name() + "\"");
  return true;
}

void Button::pointerUp(const Touch&, bool over) {
  if (over) onClick.invoke({}, "Button \"" + name() + "\"");
}

void Button::describe(nlohmann::json& out) const {
  out["interactable"] = interactable;
  out["onClick"] = onClick.size();
}

}  // namespace engine
