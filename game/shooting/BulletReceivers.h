#pragma once
// What a bullet calls on the things it hits besides the hit handlers: the archery target,
// the bystander, an enemy's damage keeper and a bottle. The target classes of the game
// (ForArcheryTarget, GirlAnimations, DamageManager1, BreakableObject) derive from these, so
// the bullet and the hit handlers reach them without depending on their whole behaviour.

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class Transform;
}

/// An archery target (ForArcheryTarget): scores a hit by its distance from the bull's-eye.
class ArcheryHitReceiver : public engine::Component {
 public:
  /// The reference point of the rings (archeryTargetEdge); nullptr when unset.
  virtual engine::Transform* scoringEdge() const = 0;
  /// Scores a hit `dist` units from the reference point.
  virtual void AddScoreOnHit(float dist) = 0;
};

/// The bystander (GirlAnimations): dies when a bullet hits her.
class BystanderHitReceiver : public engine::Component {
 public:
  /// Runs the death sequence.
  virtual void DeathAnim() = 0;
};

/// An enemy's damage keeper (DamageManager1), fed by the body-part hit handlers.
class EnemyHitReceiver : public engine::Component {
 public:
  /// Applies `damage` from a shot moving with `velosity`, fired `distance` units away, on body part `suffix`.
  virtual void ApplyDamage(int damage, engine::vec3 velosity, float distance, int suffix) = 0;
};

/// A bottle (BreakableObject), broken by its hit handler.
class BottleHitReceiver : public engine::Component {
 public:
  /// Applies `damage` to the bottle.
  virtual void ApplyDamage(float damage) = 0;
};
