/*
 * Runs the weapons of an aircraft: WeaponController picks one launcher and passes the trigger on,
 * and the launcher decides whether a shot may leave. Shoot() spends ammunition and sets the time
 * of the next shot, while onUpdate() refills an empty magazine. Each new projectile gets its
 * owner, overrides and target right after it is created.
 */
#include "kits/aircombat/WeaponLauncher.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <nlohmann/json.hpp>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "kits/aircombat/Projectile.h"

namespace kits {

void WeaponLauncher::onWake() {
  if (!Owner) Owner = &transform().root().gameObject();
}

void WeaponLauncher::onUpdate() {
  if (InfinityAmmo || Ammo > 0) return;
  // Empty: the reload starts at 1 and runs down in game time; at 0 the magazine is full again.
  if (ReloadingProcess <= 0) ReloadingProcess = 1;
  // With ReloadTime 2 and 0.02 s frames each frame takes off 0.01, about 100 frames in all. A
  // ReloadTime of 0 takes off the full 1 and refills in this same update.
  ReloadingProcess -= ReloadTime > 0 ? engine::Time::deltaTime() / ReloadTime : 1;
  if (ReloadingProcess <= 0) {
    ReloadingProcess = 0;
    Ammo = AmmoMax;
  }
}

engine::GameObject* WeaponLauncher::lockTarget() const {
  const engine::vec3 from = transform().position(), ahead = transform().forward();
  engine::GameObject* best = nullptr;
  float bestDistance = LockDistance;
  for (engine::GameObject* go : engine::GameObject::findGameObjectsWithTag(TargetTag)) {
    const engine::vec3 to = go->transform().position() - from;
    const float d = glm::length(to);
    if (d < 1e-3f || d > bestDistance) continue;
    // Rounding can push the dot product just past 1, where acos gives NaN, hence the clamp.
    // LockAngle is measured from the nose, so 25 makes a cone 50 degrees wide.
    if (glm::degrees(std::acos(std::clamp(glm::dot(to / d, ahead), -1.0f, 1.0f))) > LockAngle) continue;
    best = go;
    // The limit shrinks to each accepted candidate, so the nearest one wins.
    bestDistance = d;
  }
  return best;
}

bool WeaponLauncher::Shoot() {
  if (!Missile || (!InfinityAmmo && Ammo <= 0)) return false;
  const double now = engine::Time::time();
  if (now < nextShot_) return false;
  // Counted from this shot, not from when the last one was due: at FireRate 0.1, a shot at 5.03
  // allows the next from 5.13, and idle time earns no burst.
  nextShot_ = now + FireRate;
  engine::Transform* muzzle = &transform();
  if (!MissileOuter.empty()) {
    // Muzzles take turns by the remainder: with two, the shots use 0, 1, 0. A muzzle that no
    // longer exists still takes its turn, fired from the launcher's own transform.
    if (engine::GameObject* m = MissileOuter[muzzle_ % MissileOuter.size()].get()) muzzle = &m->transform();
    ++muzzle_;
  }
  engine::quat aim = muzzle->rotation();
  if (Spread > 0)
    aim = aim * engine::eulerToQuat(engine::vec3(engine::Random::range(-Spread, Spread),
                                                 engine::Random::range(-Spread, Spread), 0));
  engine::GameObject* shot = engine::instantiate(Missile, muzzle->position(), aim);
  if (!shot) return false;
  if (auto* p = shot->getComponent<Projectile>()) {
    p->Owner = Owner;
    if (Damage > 0) p->Damage = Damage;
    if (Speed > 0) p->Speed = Speed;
    // The lock is made once, at launch; with nothing in the cone the target is null and the shot
    // flies straight.
    if (Seeker) p->Target = lockTarget();
  }
  if (!InfinityAmmo) --Ammo;
  if (SoundGun)
    if (auto* source = gameObject().getComponentInParent<engine::AudioSource>()) source->playOneShot(SoundGun);
  return true;
}

void WeaponLauncher::describe(nlohmann::json& out) const {
  out["WeaponName"] = WeaponName;
  out["Ammo"] = Ammo;
  out["ReloadingProcess"] = ReloadingProcess;
}

void WeaponController::onStart() {
  if (!WeaponLists.empty()) return;
  for (WeaponLauncher* w : gameObject().getComponentsInChildren<WeaponLauncher>(true)) WeaponLists.emplace_back(w);
}

WeaponLauncher* WeaponController::current() const {
  if (CurrentWeapon < 0 || CurrentWeapon >= static_cast<int>(WeaponLists.size())) return nullptr;
  return WeaponLists[static_cast<std::size_t>(CurrentWeapon)].get();
}

bool WeaponController::LaunchWeapon() {
  WeaponLauncher* w = current();
  return w && w->Shoot();
}

// Only the index changes, so a launcher put away keeps its ammunition and its own reload progress.
void WeaponController::SwitchWeapon() {
  if (WeaponLists.empty()) return;
  CurrentWeapon = (CurrentWeapon + 1) % static_cast<int>(WeaponLists.size());
}

const engine::MethodTable& WeaponController::methods() const {
  static const auto table = engine::MethodTable::of<WeaponController>(
      "WeaponController", [](auto& t) { t.call("SwitchWeapon", &WeaponController::SwitchWeapon); });
  return table;
}

}  // namespace kits
