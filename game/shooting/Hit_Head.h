#pragma once
// Hit handler of an enemy's head: three times the bullet's damage, body-part suffix 2.

#include "game/shooting/AS_BulletHiter.h"

class EnemyHitReceiver;

class Hit_Head : public AS_BulletHiter {
 public:
  int Suffix = 2;
  float DamageMult = 3;
  engine::Ref<EnemyHitReceiver> damageManage;

  void OnHit(const engine::RaycastHit& hit, AS_Bullet& bullet) override;
  const engine::MethodTable& methods() const override;
};
