#pragma once
// The hook on the panels that cover the gameplay view (pause and result panels): while the
// panel is shown, touches do not aim or fire; when it is hidden, touch shooting comes back
// 1.5 s of game time later, so the press that closed the panel does not also fire.

#include "engine/core/Component.h"

class SniperTriggerOnTouch;

class OnEnableDisable : public engine::Component {
 public:
  /// The touch-to-shoot component of the gameplay scene.
  engine::Ref<SniperTriggerOnTouch> sniperShootOnTouch;

  void onEnable() override;
  void onDisable() override;
  std::string typeName() const override { return "OnEnableDisable"; }
};
