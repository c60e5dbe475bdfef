/*
 * Gives hit objects their shared reactions: a decay effect limited by one class-wide gate, random
 * impact sounds, and the damage step for enemy body parts. OnHit closes the gate and check reopens
 * it, directly or through the delay in Setcheck; damageEnemy ends in the base OnHit and so obeys
 * the same gate.
 */
#include "game/shooting/AS_BulletHiter.h"

#include <glm/geometric.hpp>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/Physics.h"
#include "game/shooting/AS_Bullet.h"
#include "game/shooting/BulletReceivers.h"

bool AS_BulletHiter::chek = true;

namespace {

void playFrom(const std::vector<engine::AudioClipRef>& clips, engine::vec3 point) {
  if (clips.empty()) return;
  // An empty list or an unset entry plays nothing.
  const engine::AudioClipRef& clip = clips[static_cast<std::size_t>(engine::Random::range(0, static_cast<int>(clips.size())))];
  if (!clip) return;
  engine::GameObject* emitter = engine::GameObject::create("SoundHit");
  emitter->transform().setPosition(point);
  auto* source = emitter->addComponent<engine::AudioSource>();
  source->spatialBlend = 1;
  // Pitch follows game speed: at a time scale of 0.5 the clip sounds at half pitch.
  source->pitch = engine::Time::timeScale();
  source->clip = clip;
  source->play();
  engine::destroy(emitter, 3);
}

}  // namespace

void AS_BulletHiter::onWake() {
  if (!RootObject) RootObject = &transform().root().gameObject();
}

void AS_BulletHiter::OnHit(const engine::RaycastHit& hit, AS_Bullet& bullet) {
  if (!chek) return;
  // Closed before DecayFX is checked, so a handler without an effect also uses up the gate.
  chek = false;
  if (!DecayFX) return;
  // Tilts the effect slightly downwards: forward (0, 0, 1) becomes (0, -0.2, 1).
  const engine::vec3 facing = bullet.transform().forward() - engine::vec3(0, 1, 0) * 0.2f;
  engine::GameObject* fx = engine::instantiate(DecayFX, hit.point, engine::quat(1, 0, 0, 0));
  if (!fx) return;
  fx->transform().lookAt(hit.point + facing);
  engine::destroy(fx, DecayDuration);
}

void AS_BulletHiter::AddAudio(engine::vec3 point) { playFrom(Sounds, point); }
void AS_BulletHiter::AddAudio1(engine::vec3 point) { playFrom(Sounds1, point); }

// The string must match the name registered in baseMethods.
void AS_BulletHiter::Setcheck() { invoke("check", 1); }

void AS_BulletHiter::check() {
  chek = true;
  engine::log("Check= true");
}

const engine::MethodTable& AS_BulletHiter::baseMethods() {
  static const auto table = engine::MethodTable::of<AS_BulletHiter>("AS_BulletHiter", [](auto& t) {
    t.call("Setcheck", &AS_BulletHiter::Setcheck);
    t.call("check", &AS_BulletHiter::check);
  });
  return table;
}

const engine::MethodTable& AS_BulletHiter::methods() const { return baseMethods(); }

void AS_BulletHiter::damageEnemy(EnemyHitReceiver* enemy, float mult, int suffix, const engine::RaycastHit& hit,
                                 AS_Bullet& bullet) {
  // A missing enemy skips only the damage. The product is cut to a whole number: 10 × 1.25 gives
  // 12.
  if (enemy)
    enemy->ApplyDamage(static_cast<int>(mult * static_cast<float>(bullet.Damage)),
                       bullet.transform().forward() * static_cast<float>(bullet.HitForce),
                       glm::distance(bullet.pointShoot, hit.point), suffix);
  AddAudio(hit.point);
  // The qualified call bypasses virtual dispatch; a plain OnHit would re-enter an override that
  // called this method and recurse.
  AS_BulletHiter::OnHit(hit, bullet);
}
