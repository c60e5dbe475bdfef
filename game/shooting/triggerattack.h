#pragma once
// A zone that shows its fireset (an attack: flames, a charge) while the player is inside it.

#include "engine/core/Component.h"

class triggerattack : public engine::Component {
 public:
  engine::Ref<engine::GameObject> fireset;

  void onTriggerEnter(engine::Collider& other) override;
  void onTriggerExit(engine::Collider& other) override;
  std::string typeName() const override { return "triggerattack"; }
};
