#pragma once
// Hit points of an aircraft (or anything the kit's weapons can hurt), and what happens when
// they run out. DamageManager counts the damage; on the hit that empties it, every
// DeathHandler on the same object is told who made the kill. A handler's own death handling
// runs its scene bindings, leaves the explosion effect where the object was and removes it.
// Games extend DeathHandler to hook their scoring in front of that.

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Template.h"
#include "engine/ui/UiEvent.h"

namespace kits {

class DamageManager : public engine::Component {
 public:
  /// Hit points left.
  int HP = 100;
  /// Hit points at full health.
  int HPmax = 100;
  /// Played from the object's audio source on each damaging hit, when both are there.
  engine::AudioClipRef HitSound;

  /// Lowers HP by `damage` dealt by `killer` (the shooter's root object; may be null). The hit
  /// that takes HP to 0 or below runs the death once; damage after death is ignored.
  void ApplyDamage(int damage, engine::GameObject* killer);
  bool dead() const { return dead_; }
  /// The object that dealt the killing hit, if it still exists.
  engine::GameObject* killer() const { return killer_.get(); }

  void onStart() override;
  std::string typeName() const override { return "DamageManager"; }
  void describe(nlohmann::json& out) const override;

 private:
  bool dead_ = false;
  engine::Ref<engine::GameObject> killer_;
};

class DeathHandler : public engine::Component {
 public:
  /// Scene bindings run when the object dies (a player's death reaching the game's tally).
  engine::UiEvent onDead;
  /// Left where the object died (an explosion); optional.
  engine::TemplateRef Effect;
  /// Seconds the effect lives.
  float EffectLifeTime = 4;

  /// The death of this object, killed by `killer` (may be null): runs onDead, places Effect
  /// and removes the object.
  virtual void OnDead(engine::GameObject* killer);

  std::string typeName() const override { return "DeathHandler"; }
};

}  // namespace kits
