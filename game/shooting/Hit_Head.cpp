/*
 * Passes a bullet hit to damageEnemy with the head's own multiplier and suffix; unlike the body
 * handler, this class does no lookup for damageManage itself.
 */
#include "game/shooting/Hit_Head.h"

#include "engine/physics/Physics.h"
#include "game/shooting/AS_Bullet.h"
#include "game/shooting/BulletReceivers.h"

void Hit_Head::OnHit(const engine::RaycastHit& hit, AS_Bullet& bullet) {
  damageEnemy(damageManage.get(), DamageMult, Suffix, hit, bullet);
}

const engine::MethodTable& Hit_Head::methods() const {
  static const auto table = engine::MethodTable::of<Hit_Head>("Hit_Head", [](auto&) {}, &baseMethods());
  return table;
}
