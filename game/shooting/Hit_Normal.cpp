/*
 * Damages the bottle receiver on the same object, if there is one, and then goes on with the hit
 * point's audio and the base class's hit handling in either case.
 */
#include "game/shooting/Hit_Normal.h"

#include "engine/physics/Physics.h"
#include "game/shooting/AS_Bullet.h"
#include "game/shooting/BulletReceivers.h"

void Hit_Normal::OnHit(const engine::RaycastHit& hit, AS_Bullet& bullet) {
  if (auto* bottle = getComponent<BottleHitReceiver>()) bottle->ApplyDamage(damageAmount);
  AddAudio(hit.point);
  AS_BulletHiter::OnHit(hit, bullet);
}

const engine::MethodTable& Hit_Normal::methods() const {
  static const auto table = engine::MethodTable::of<Hit_Normal>("Hit_Normal", [](auto&) {}, &baseMethods());
  return table;
}
