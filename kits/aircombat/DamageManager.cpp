/*
 * Turns hits into at most one death: the hit that empties HP latches the dead state, then leaves
 * removing the object to the DeathHandlers beside it, or removes it directly when there are none.
 */
#include "kits/aircombat/DamageManager.h"

#include <nlohmann/json.hpp>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"

namespace kits {

void DamageManager::onStart() {
  if (HPmax < HP) HPmax = HP;
}

void DamageManager::ApplyDamage(int damage, engine::GameObject* killer) {
  if (dead_ || damage <= 0) return;
  HP -= damage;
  if (auto* source = getComponent<engine::AudioSource>(); source && HitSound) source->playOneShot(HitSound);
  if (HP > 0) return;
  // Death is settled before the handlers run, so one that reads killer() or deals damage again
  // finds it done. With HP at 10, a hit of 25 ends at 0, not -15.
  HP = 0;
  dead_ = true;
  killer_ = killer;
  const std::vector<DeathHandler*> handlers = gameObject().getComponents<DeathHandler>();
  if (handlers.empty()) {
    engine::destroy(&gameObject());
    return;
  }
  for (DeathHandler* h : handlers) engine::guardedCall(*h, "OnDead", [&] { h->OnDead(killer); });
}

void DamageManager::describe(nlohmann::json& out) const {
  out["HP"] = HP;
  out["dead"] = dead_;
}

void DeathHandler::OnDead(engine::GameObject*) {
  onDead.invoke({}, gameObject().name());
  if (Effect) {
    if (engine::GameObject* fx = engine::instantiate(Effect, transform().position(), engine::quat(1, 0, 0, 0)))
      engine::destroy(fx, EffectLifeTime);
  }
  gameObject().setActive(false);
  engine::destroy(&gameObject());
}

}  // namespace kits
