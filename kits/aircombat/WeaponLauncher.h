#pragma once
// One weapon of an aircraft: fires copies of its projectile template from its muzzles at
// its fire rate while it has ammunition, then reloads for ReloadTime seconds (ReloadingProcess
// runs from 1 down to 0 meanwhile). A seeking weapon locks the nearest object with TargetTag
// inside its cone and hands it to the projectile.

#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Template.h"

namespace kits {

class WeaponLauncher : public engine::Component {
 public:
  /// Shown by a game's display.
  std::string WeaponName;
  /// The projectile (a template whose root carries a Projectile).
  engine::TemplateRef Missile;
  /// Where shots leave, taking turns; the launcher's own transform when empty.
  std::vector<engine::Ref<engine::GameObject>> MissileOuter;
  int Ammo = 30;
  int AmmoMax = 30;
  /// Never runs out: no reloading, no count.
  bool InfinityAmmo = false;
  /// Seconds between shots.
  float FireRate = 0.1f;
  float ReloadTime = 2;
  /// 1 when a reload starts, falling to 0 when it ends; 0 while not reloading.
  float ReloadingProcess = 0;
  /// Random deviation of each shot, degrees.
  float Spread = 0;
  /// Overrides of the projectile's own values when positive.
  int Damage = 0;
  float Speed = 0;
  /// Seeking weapons: what they lock on to, within LockAngle degrees and LockDistance units.
  bool Seeker = false;
  std::string TargetTag = "Enemy";
  float LockAngle = 25;
  float LockDistance = 600;
  /// Played from the launcher's (or its parents') audio source on each shot; optional.
  engine::AudioClipRef SoundGun;
  /// The shooter, told to the projectiles as their owner; the hierarchy root when unset.
  engine::Ref<engine::GameObject> Owner;

  /// Fires one shot when loaded and the fire rate allows; returns whether it fired.
  bool Shoot();
  /// Reloading now (empty, and the reload has not finished).
  bool reloading() const { return !InfinityAmmo && Ammo <= 0 && ReloadingProcess > 0; }

  void onWake() override;
  void onUpdate() override;
  std::string typeName() const override { return "WeaponLauncher"; }
  void describe(nlohmann::json& out) const override;

 private:
  engine::GameObject* lockTarget() const;
  double nextShot_ = 0;
  std::size_t muzzle_ = 0;
};

/// The weapons of one aircraft and which of them is in hand.
class WeaponController : public engine::Component {
 public:
  std::vector<engine::Ref<WeaponLauncher>> WeaponLists;
  int CurrentWeapon = 0;

  /// Fires the weapon in hand; returns whether it fired.
  bool LaunchWeapon();
  /// Takes the next weapon of the list in hand, wrapping to the first.
  void SwitchWeapon();
  /// The weapon in hand, or nullptr.
  WeaponLauncher* current() const;

  void onStart() override;
  const engine::MethodTable& methods() const override;
  std::string typeName() const override { return "WeaponController"; }
};

}  // namespace kits
