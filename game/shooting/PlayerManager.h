#pragma once
// Sits on the player's aircraft: marks it as the player's (a kill by it counts) and hands
// the cockpit cameras of its indicator to the scene's flight view.

#include "engine/core/Component.h"

namespace kits {
class Indicator;
class PlayerController;
}  // namespace kits

class PlayerManager : public engine::Component {
 public:
  /// The aircraft controller and the cockpit indicator, taken from the same object.
  engine::Ref<kits::PlayerController> PlayerControl;
  engine::Ref<kits::Indicator> Indicate;

  void onWake() override;
  void onStart() override;
  std::string typeName() const override { return "PlayerManager"; }
};
