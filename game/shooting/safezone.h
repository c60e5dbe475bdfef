#pragma once
// A zone that an asteroid destroys: when an object tagged "Asteroid" enters, the zone's own
// object is hidden and removed.

#include "engine/core/Component.h"

class safezone : public engine::Component {
 public:
  void onTriggerEnter(engine::Collider& other) override;
  std::string typeName() const override { return "safezone"; }
};
