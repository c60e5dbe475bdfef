#pragma once
// A button: a press on it followed by the release over the same button runs onClick.

#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Button : public Selectable {
 public:
  UiEvent onClick;

  /// Clicks without a finger (scripts, tests): runs onClick when the button could be pressed,
  /// whatever covers it. Returns whether it ran.
  bool press();

  std::string typeName() const override { return "Button"; }
  void describe(nlohmann::json& out) const override;

 protected:
  void pointerUp(const Touch&, bool over) override;
};

/// Presses the button on the active object of this name, as press() does. Returns why
/// nothing happened (no such object, no button, cannot be pressed now), or empty when it ran.
std::string pressButtonOn(std::string_view objectName);

}  // namespace engine
