#pragma once
// Switches the gameplay scene between the sniper rig and the first-person rig, with their
// fire buttons. Both operations are bound to buttons.

#include "engine/core/Component.h"

class SwitchFPSorSniperKit : public engine::Component {
 public:
  engine::Ref<engine::GameObject> SniperPlayer;
  engine::Ref<engine::GameObject> SniperPresetObject;
  engine::Ref<engine::GameObject> SniperActionCam;
  engine::Ref<engine::GameObject> FPSMainObject;
  engine::Ref<engine::GameObject> FpsPlayer;
  engine::Ref<engine::GameObject> FpsFireButton;
  engine::Ref<engine::GameObject> SniperFireButton;

  /// Shows the sniper rig and its fire button, hides the first-person rig's.
  void SwitchToSniperKit();
  /// Shows the first-person rig and its fire button, hides the sniper rig, and places the player at (0, 2, 30).
  void SwitchToFPSkit();

  const engine::MethodTable& methods() const override;
};
