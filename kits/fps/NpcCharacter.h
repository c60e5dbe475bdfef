#pragma once
// The first-person kit's non-player characters: hit points lowered by the damage message
// "ApplyDamage" (or a direct call), and on the hit that empties them a death: the death
// bindings run at once (a game counts the kill there), the body falls over (FallOver) and the
// object is removed DeathDelay seconds later. Damage after death is ignored.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/UiEvent.h"

namespace kits {

class NpcCharacter : public engine::Component {
 public:
  float HP = 100;
  /// Seconds from the death to the removal of the object.
  float DeathDelay = 5;
  /// Run once at the death.
  engine::UiEvent onDeath;

  void ApplyDamage(float damage);
  bool dead() const { return dead_; }

  const engine::MethodTable& methods() const override;
  std::string typeName() const override { return "NpcCharacter"; }

 private:
  bool dead_ = false;
};

/// Tips its object over onto its side in game time, as a body falls without a ragdoll: the
/// fall speeds up like a drop and ends with the object lying on the ground.
class FallOver : public engine::Component {
 public:
  /// Seconds of the fall.
  float FallTime = 0.6f;
  /// Degrees about the object's forward axis at the end (positive: to its left).
  float Angle = 88;
  /// How far the object sinks while falling (its lying height is lower than its standing one).
  float Sink = 0.2f;

  void onStart() override;
  void onUpdate() override;
  std::string typeName() const override { return "FallOver"; }

 private:
  engine::quat start_{1, 0, 0, 0};
  engine::vec3 from_{0.0f};
  float t_ = 0;
};

}  // namespace kits
