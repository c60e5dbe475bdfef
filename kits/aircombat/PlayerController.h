#pragma once
// The player's hands on an aircraft: the stick axes of the touch kit ("Horizontal" and
// "Vertical": a FlightStick dragged on the screen, or the arrow and WASD keys) fly it, the
// fire button ("Fire1", or Space) fires the weapon in hand, Q or Tab takes the next weapon.
// Only while Active: a game's display switches it on once it is up.

#include <string>

#include "engine/core/Component.h"

namespace kits {

class FlightSystem;
class WeaponController;

class PlayerController : public engine::Component {
 public:
  /// Flies and fires only while true.
  bool Active = false;
  std::string AxisX = "Horizontal";
  std::string AxisY = "Vertical";
  std::string FireButton = "Fire1";
  /// Taken from the same object when unset.
  engine::Ref<FlightSystem> flight;
  engine::Ref<WeaponController> weapons;

  void onWake() override;
  void onUpdate() override;
  std::string typeName() const override { return "PlayerController"; }
};

}  // namespace kits
