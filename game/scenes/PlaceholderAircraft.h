#pragma once
// A stand-in aircraft until the flight variant's real one lands. The bullet reaches it
// through its hit handler (Hit_Normal) or the damage message "ApplyDamage": on the first hit
// it breaks: the model and its colliders vanish, a burst of debris flies, and the level
// objectives are told one target is done.

#include "engine/audio/AudioClip.h"
#include "game/shooting/BulletReceivers.h"

namespace engine {
class ParticleSystem;
}

class PlaceholderAircraft : public BottleHitReceiver {
 public:
  /// The aircraft has been hit and broken.
  bool broken = false;
  /// Burst emitted when it breaks (emission rate particles at once); optional.
  engine::Ref<engine::ParticleSystem> breakParticles;
  /// Played once when it breaks, from its own audio source; optional.
  engine::AudioClipRef breakSound;

  /// Breaks the aircraft on its first damage, whatever the amount; later damage does nothing.
  void ApplyDamage(float damage) override;

  const engine::MethodTable& methods() const override;
  std::string typeName() const override { return "PlaceholderAircraft"; }
  void describe(nlohmann::json& out) const override;
};
