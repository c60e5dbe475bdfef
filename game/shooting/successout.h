#pragma once
// A goal zone: the player reaching it counts as one target of the level done, once: a goal
// is reached once, however often the player passes through it afterwards.

#include "engine/core/Component.h"

class successout : public engine::Component {
 public:
  /// Set once the goal has counted.
  bool reached = false;

  void onTriggerEnter(engine::Collider& other) override;
  std::string typeName() const override { return "successout"; }
};
