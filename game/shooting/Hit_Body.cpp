/*
 * Passes a bullet hit to the enemy's damage receiver through damageEnemy, together with this body
 * part's multiplier and suffix.
 */
#include "game/shooting/Hit_Body.h"

#include "engine/physics/Physics.h"
#include "game/shooting/AS_Bullet.h"
#include "game/shooting/BulletReceivers.h"

void Hit_Body::onStart() {
  // A receiver assigned beforehand takes precedence over the lookup on the root object.
  if (damageManage) return;
  if (engine::GameObject* root = RootObject.get()) damageManage = root->getComponent<EnemyHitReceiver>();
}

void Hit_Body::OnHit(const engine::RaycastHit& hit, AS_Bullet& bullet) {
  damageEnemy(damageManage.get(), DamageMult, Suffix, hit, bullet);
}

const engine::MethodTable& Hit_Body::methods() const {
  static const auto table = engine::MethodTable::of<Hit_Body>("Hit_Body", [](auto&) {}, &baseMethods());
  return table;
}
