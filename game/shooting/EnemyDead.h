#pragma once
// The death of a flight-mode enemy: shot down by the player, it adds its points to the
// scene's tally and counts as a target done; then the kit's own death handling runs.

#include "kits/aircombat/DamageManager.h"

class EnemyDead : public kits::DeathHandler {
 public:
  int ScoreAdd = 250;

  /// `killer` is the shooter's root object; only the player's (it carries a PlayerManager) counts.
  void OnDead(engine::GameObject* killer) override;
  std::string typeName() const override { return "EnemyDead"; }
};
