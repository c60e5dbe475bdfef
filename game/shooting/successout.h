#pragma once
// A goal zone: the player reaching it counts as one target of the level done.

#include "engine/core/Component.h"

class successout : public engine::Component {
 public:
  void onTriggerEnter(engine::Collider& other) override;
  std::string typeName() const override { return "successout"; }
};
