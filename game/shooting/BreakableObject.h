#pragma once
// A bottle. Its first damage breaks it: the burst, the glass sound, the praise and the
// bystander's clapping, the bottle's own sound, then it vanishes (renderer and collider
// off), is reported to the level objectives once, and its shattered version takes its place
// before the bottle object is removed a tenth of a second later. The hit handler (Hit_Normal)
// and the damage message "ApplyDamage" both reach it; whichever comes second finds it
// broken and only lowers its hit points.

#include <vector>

#include "engine/core/Routine.h"
#include "engine/core/Template.h"
#include "game/shooting/BulletReceivers.h"

namespace engine {
class ParticleSystem;
}

class BreakableObject : public BottleHitReceiver {
 public:
  /// The last bottle that started; cleared when it is destroyed.
  static engine::Ref<BreakableObject> instance;

  // [SECTION] Set in the scene
  /// Remaining strength, lowered by every damage call.
  float hitPoints = 10;
  /// Burst emitted when the bottle breaks (as many particles as its emission rate); optional.
  engine::Ref<engine::ParticleSystem> breakParticles;
  /// The shattered versions; entry 0 is placed where the bottle stood.
  std::vector<engine::TemplateRef> Replacements;

  // [SECTION] Run time
  bool broken = false;
  /// The bottle's own transform, taken when it starts.
  engine::Transform* myTransform = nullptr;

  /// Lowers the hit points by `damage`; the first call breaks the bottle, whatever the amount.
  void ApplyDamage(float damage) override;

  void onStart() override;
  void onDestroy() override;
  const engine::MethodTable& methods() const override;
  std::string typeName() const override { return "BreakableObject"; }
  void describe(nlohmann::json& out) const override;

  /// Local scale of the placed shattered copy: the shattered models are made at this scale.
  static constexpr engine::vec3 kReplacementScale{30, 30, 20};

 private:
  /// Places the shattered copy (once) and, 0.1 s later, removes the bottle.
  engine::Routine shardRoutine();
  void placeReplacement();
  /// Removes the first three replacements (those there are) and the copy placed from them.
  void removeReplacements();

  engine::Ref<engine::GameObject> placed_;
};
