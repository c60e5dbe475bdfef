#pragma once
// Hit handler of a bottle: breaks it with damageAmount.

#include "game/shooting/AS_BulletHiter.h"

class Hit_Normal : public AS_BulletHiter {
 public:
  float damageAmount = 0;

  void OnHit(const engine::RaycastHit& hit, AS_Bullet& bullet) override;
  const engine::MethodTable& methods() const override;
};
