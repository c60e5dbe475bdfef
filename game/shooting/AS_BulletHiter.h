#pragma once
// A hit handler: sits on anything that reacts to bullets. The bullet calls OnHit when it
// resolves a hit on the handler's object; the base behaviour spawns the decay effect of the
// first handled hit (the class-wide gate chek closes after it until check() opens it again).
// The variants for enemy body parts and bottles override OnHit and end with the base.

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Template.h"

namespace engine {
struct RaycastHit;
}
class AS_Bullet;

class EnemyHitReceiver;

class AS_BulletHiter : public engine::Component {
 public:
  /// Impact effect the bullet spawns on this object, optional.
  engine::TemplateRef ParticleHit;
  /// The hierarchy root when unset at wake.
  engine::Ref<engine::GameObject> RootObject;
  engine::TemplateRef DecayFX;
  /// Seconds a decay effect lives.
  float DecayDuration = 5;
  std::vector<engine::AudioClipRef> Sounds, Sounds1;

  /// The decay-effect gate, shared by every handler; starts open.
  static bool chek;

  /// Called by the bullet for a resolved hit on this object.
  virtual void OnHit(const engine::RaycastHit& hit, AS_Bullet& bullet);
  /// Plays one random clip of Sounds from a short-lived emitter at `point`.
  void AddAudio(engine::vec3 point);
  /// As AddAudio, with Sounds1.
  void AddAudio1(engine::vec3 point);
  /// Opens the gate 1 s of game time from now.
  void Setcheck();
  /// Opens the gate now.
  void check();

  void onWake() override;
  const engine::MethodTable& methods() const override;

 protected:
  static const engine::MethodTable& baseMethods();
  /// What an enemy's body-part handler does on a hit: the bullet's damage × mult to the
  /// enemy's damage keeper (when there is one) with the part's suffix, the impact sound, then
  /// the plain handling.
  void damageEnemy(EnemyHitReceiver* enemy, float mult, int suffix, const engine::RaycastHit& hit, AS_Bullet& bullet);
};
