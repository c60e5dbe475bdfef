#pragma once
// A widget that takes presses: the base of Button and Slider. It tints its target graphic
// (the Graphic on its object unless set) by its state: normal, pressed, or disabled while
// it cannot be pressed.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/input/Touch.h"

namespace engine {

class Graphic;

class Selectable : public Component {
 public:
  /// Whether the widget can be pressed ("pressable").
  bool interactable = true;
  /// The graphic that shows the tint (empty: the Graphic on this object).
  Ref<Graphic> targetGraphic;
  Color normalColor = Color::white();
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

  /// Held down by a finger right now.
  bool pressed() const { return pressed_; }
  /// Why a press would do nothing now (hidden, disabled, not pressable, not on an enabled canvas); empty when it can be pressed.
  std::string pressBlocker() const;
  bool canPress() const { return pressBlocker().empty(); }
  /// The graphic tinted by this widget, or nullptr.
  Graphic* target() const;
  /// The tint of the current state.
  Color tint() const;

  void onEnable() override;
  void onDisable() override { pressed_ = false; }

 protected:
  friend class UiSystem;
  /// A finger went down on the widget.
  virtual void pointerDown(const Touch&) {}
  /// The finger that went down on it moved.
  virtual void pointerDrag(const Touch&) {}
  /// The finger was lifted; `over` tells whether over this widget (and it can still be pressed).
  virtual void pointerUp(const Touch&, bool /*over*/) {}

  bool pressed_ = false;
};

}  // namespace engine
