#pragma once
// A decoration that spins about one of its local axes, after every other per-frame update.

#include "engine/core/Component.h"

class MainMenuHeliWings : public engine::Component {
 public:
  enum class rotateOn { x = 0, y = 1, z = 2 };

  /// Degrees per second.
  float rotationSpeed = 100;
  rotateOn direction = rotateOn::y;

  void onLateUpdate() override;
  std::string typeName() const override { return "MainMenuHeliWings"; }
};
