#pragma once
// Hit handler of an enemy's body: damage of the bullet × DamageMult to the enemy's damage
// keeper, with the body-part suffix 0.

#include "game/shooting/AS_BulletHiter.h"

class EnemyHitReceiver;

class Hit_Body : public AS_BulletHiter {
 public:
  int Suffix = 0;
  float DamageMult = 1;
  /// The enemy's damage keeper; taken from the root object at start when unset.
  engine::Ref<EnemyHitReceiver> damageManage;

  void OnHit(const engine::RaycastHit& hit, AS_Bullet& bullet) override;
  void onStart() override;
  const engine::MethodTable& methods() const override;
};
