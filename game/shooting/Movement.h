#pragma once
// A constant drift: the object's position moves by movementVector every second of game time.

#include "engine/core/Component.h"
#include "engine/core/Math.h"

class Movement : public engine::Component {
 public:
  /// World units per second.
  engine::vec3 movementVector{0.0f};

  void onUpdate() override;
  std::string typeName() const override { return "Movement"; }
};
