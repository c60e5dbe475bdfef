#pragma once
// On the gameplay scene: when the scene wakes it asks for the banner.

#include "engine/core/Component.h"

class Gameplayprefab : public engine::Component {
 public:
  void onWake() override;
  std::string typeName() const override { return "Gameplayprefab"; }
};
