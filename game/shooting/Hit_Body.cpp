#include "game/shooting/Hit_Body.h"

#include <glm/geometric.hpp>

#include "engine/physics/Physics.h"
#include "game/shooting/AS_Bullet.h"
#include "game/shooting/BulletReceivers.h"

void Hit_Body::onStart() {
  if (damageManage) return;
  if (engine::GameObject* root = RootObject.get()) damageManage = root->getComponent<EnemyHitReceiver>();
}

void Hit_Body::OnHit(const engine::RaycastHit& hit, AS_Bullet& bullet) {
  if (EnemyHitReceiver* enemy = damageManage.get())
    enemy->ApplyDamage(static_cast<int>(DamageMult * static_cast<float>(bullet.Damage)),
                       bullet.transform().forward() * static_cast<float>(bullet.HitForce),
                       glm::distance(bullet.pointShoot, hit.point), Suffix);
  AddAudio(hit.point);
  AS_BulletHiter::OnHit(hit, bullet);
}

const engine::MethodTable& Hit_Body::methods() const {
  static const auto table = engine::MethodTable::of<Hit_Body>("Hit_Body", [](auto&) {}, &baseMethods());
  return table;
}
