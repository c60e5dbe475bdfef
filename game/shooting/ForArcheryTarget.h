#pragma once
// An archery target. The bullet hands it each hit's distance from the bull's-eye: the ring
// scores (10, 8, 6, 4, 2; nothing beyond 2.78), the points are shown and called out, every hit
// counts towards the level's archery goal, the target falls a second after enough hits, and
// reaching the goal reports it to the level objectives.

#include "engine/audio/AudioClip.h"
#include "game/shooting/BulletReceivers.h"

namespace engine {
class Rigidbody;
}
class SoundsBottleShooting;

class ForArcheryTarget : public ArcheryHitReceiver {
 public:
  /// Outer radius of the last scoring ring: hits further out score nothing.
  static constexpr float kOuterRing = 2.78f;

  // [SECTION] Set in the scene
  /// The bull's-eye: distances are measured from it.
  engine::Ref<engine::GameObject> archeryTargetEdge;
  /// Hits after which the target falls.
  int totalHitsToFall = 3;
  /// The target's rigid body (found on the object when unset); made non-kinematic when it falls.
  engine::Ref<engine::Rigidbody> rb;

  // [SECTION] Run time
  /// Points of the last scoring hit.
  int achivedScore = 0;
  /// The global level number ("CurrentLevel"), read when the target starts.
  int currentLvl = 0;
  /// Hits on this target.
  int hitCount = 0;

  /// Points of a hit `d` units from the bull's-eye (0: outside the rings).
  static int ringScore(float d);
  /// The score call of a ring's points from the sound component, or null.
  static engine::AudioClipRef scoreClip(const SoundsBottleShooting& sounds, int score);

  engine::Transform* scoringEdge() const override;
  void AddScoreOnHit(float dist) override;
  /// Schedules the fall after enough hits, and completes the archery goal once it is reached.
  void RemainingHits();
  /// The target stops being kinematic and falls.
  void DisableRigidBodyKinematic();

  void onStart() override;
  const engine::MethodTable& methods() const override;
  std::string typeName() const override { return "ForArcheryTarget"; }
  void describe(nlohmann::json& out) const override;
};
