#pragma once
// A stand-in archery face until the real archery target lands. The bullet scores a hit by
// its distance from the bull's-eye (the child "archeryTargetEdge"); every hit, in the rings
// or not, counts towards the level's archery goal, and reaching the goal reports it to the
// level objectives. The face needs a collider and a (kinematic) body for the bullet to score it.

#include "game/shooting/BulletReceivers.h"

class PlaceholderArchery : public ArcheryHitReceiver {
 public:
  /// Hits taken by this face.
  int hitCount = 0;
  /// Points of the last hit (0 outside the rings).
  int achivedScore = 0;

  /// Points of a hit `d` units from the bull's-eye (0: outside the rings).
  static int ringScore(float d);

  engine::Transform* scoringEdge() const override;
  void AddScoreOnHit(float dist) override;

  const engine::MethodTable& methods() const override;
  std::string typeName() const override { return "PlaceholderArchery"; }
  void describe(nlohmann::json& out) const override;
};
