#pragma once
// A stand-in bystander until the real one lands: she paces between two path markers that
// the level's layout supplies. A bullet that hits her (her collider moves with a kinematic
// body, which is what lets the bullet reach her) kills her: a cry, she falls, and the level
// fails two seconds later.

#include "engine/audio/AudioClip.h"
#include "game/shooting/BulletReceivers.h"

class PlaceholderBystander : public BystanderHitReceiver {
 public:
  engine::Ref<engine::GameObject> pathA;
  engine::Ref<engine::GameObject> pathB;
  /// Metres per second.
  float speed = 0.5f;
  bool dead = false;
  /// Played once when she is hit, from her own audio source; optional.
  engine::AudioClipRef deathCry;

  /// A shot hit her.
  void Hit();
  /// The bullet's call: the same as Hit.
  void DeathAnim() override { Hit(); }

  void onUpdate() override;
  std::string typeName() const override { return "PlaceholderBystander"; }

 private:
  bool towardsB_ = true;
  bool placed_ = false;
};
