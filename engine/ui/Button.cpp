/*
 * Runs a button's onClick two ways: when a finger is lifted over it, and from code through press()
 * or a lookup by object name, which both need an empty pressBlocker().
 */
#include "engine/ui/Button.h"

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"

namespace engine {

bool Button::press() {
  if (!canPress()) return false;
  onClick.invoke({}, "Button \"" + name() + "\"");
  return true;
}

std::string pressButtonOn(std::string_view objectName) {
  const std::string name(objectName);
  GameObject* go = GameObject::find(name);
  if (!go) return "no active object named \"" + name + "\"";
  Button* button = go->getComponent<Button>();
  if (!button) return "\"" + name + "\" has no button";
  // Asked before press() so that the caller gets the reason; press() alone would only return
  // false.
  if (std::string why = button->pressBlocker(); !why.empty()) return "the button \"" + name + "\" does nothing: " + why;
  button->press();
  return {};
}

void Button::pointerUp(const Touch&, bool over) {
  if (over) onClick.invoke({}, "Button \"" + name() + "\"");
}

void Button::describe(nlohmann::json& out) const {
  out["interactable"] = interactable;
  out["onClick"] = onClick.size();
}

}  // namespace engine
