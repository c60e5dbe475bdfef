#pragma once
// The player's weapon: fires the bullet template from the centre of the view, runs the
// fire / bolt / reload cycle on the weapon model's animation, eases the view camera's field
// of view towards the current zoom level, sets the look sensitivity, sways the model while
// the body moves, and draws the crosshair or the scope picture with the "H : V" label.

#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Template.h"
#include "engine/render/Texture.h"

namespace engine {
class AudioSource;
class Camera;
class Animation;
}  // namespace engine
class FPSController;

class Gun : public engine::Component {
 public:
  bool Active = true;
  /// Bullet template, copied once per pellet.
  engine::TemplateRef Bullets;
  /// Seconds after which a fired bullet object is destroyed.
  float LifeTimeBullet = 5;
  /// Spent-case template and where cases appear; both optional.
  engine::TemplateRef Shell;
  engine::Ref<engine::GameObject> ShellSpawn;
  /// The view camera; its field of view is the zoom.
  engine::Ref<engine::Camera> NormalCamera;
  /// Minimum seconds between two shots.
  float FireRate = 0.2f;
  /// View kick written to the look controller's stunY on each shot.
  float KickPower = 10;
  /// Field of view in degrees per zoom level, lowest zoom first.
  std::vector<float> ZoomFOVLists;
  int IndexZoom = 0;
  /// Aiming offset in thousandths (x windage, y elevation), added to the bullet direction.
  engine::vec2 Offset{0.0f};
  /// Seconds after a bolt-action shot before the bolt is worked.
  float CooldownTime = 0.8f;
  /// Normalized time of the bolt animation at which the case is ejected.
  float BoltTime = 0.35f;
  engine::TextureRef CrosshairImg;
  engine::TextureRef CrosshairZoom;
  bool HideGunWhileZooming = true;
  engine::AudioClipRef SoundGunFire, SoundBoltStart, SoundBoltEnd, SoundReloadStart, SoundReloadEnd;
  float MouseSensitive = 1;
  float MouseSensitiveZoom = 0.5f;
  /// True: self-loading; false: bolt action.
  bool SemiAuto = false;
  bool InfinityAmmo = true;
  /// Bullets (pellets) per shot.
  int BulletNum = 1;
  /// Random spread per axis, in thousandths of the forward vector.
  int Spread = 0;
  /// Cartridges in the magazine: the level's bullet count.
  int Clip = 30;
  int ClipSize = 30;
  /// Cartridge in the chamber (0 or 1).
  int AmmoIn = 1;
  int AmmoPack = 90;
  int AmmoPackMax = 90;
  bool boltout = false;
  /// Game time of the last shot.
  float timefire = 0;
  float cooldowntime = 0;
  /// 0 ready, 1 after a bolt-action shot, 2 working the bolt, 3 reload requested, 4 reloading.
  int gunState = 0;
  engine::Ref<engine::AudioSource> audiosource;
  /// Field of view without zoom (0 until taken).
  float fovTemp = 0;
  engine::quat rotationTemp{1, 0, 0, 0};
  engine::vec3 positionTemp{0.0f};
  std::string IdlePose = "Idle", ShootPose = "Shoot", ReloadPose = "Reload", BoltPose = "Bolt";
  engine::Ref<FPSController> FPSmotor;

  /// The scope is up (shared by every gun).
  static bool Zooming;
  /// The crosshair overlay is drawn (the result dialogs clear it).
  static bool drawGui;
  /// The last gun that started.
  static engine::Ref<Gun> instance;

  /// Fires once when the gun is active, ready and past its fire rate.
  void Shoot();
  /// In the ready state: empties chamber and magazine and asks for a reload.
  void Reload();
  /// Toggles the scope.
  void Zoom();
  /// Drops the scope and returns to zoom level 0.
  void FalseZoom();
  /// Raises the scope and steps to the next zoom level; past the last one, drops it at level 0.
  void ZoomToggle();
  /// While active: one zoom level up (plus >= 1) or down (plus < 1), never past either end.
  void ZoomDelta(int plus);
  /// Logs `change` and sets the field of view to `change` degrees at once.
  void zoomChange(int change);
  /// Adds to the aiming offset.
  void OffsetAdjust(engine::vec2 adj);
  /// Arms or disarms the gun: shows or hides the model, drops the scope, lowers the model and resets the view.
  void SetActive(bool active);

  void onWake() override;
  void onStart() override;
  void onUpdate() override;
  void onPhysicsStep() override;
  void onLateUpdate() override;
  void onOverlay() override;
  void onDestroy() override;
  const engine::MethodTable& methods() const override;
  void describe(nlohmann::json& out) const override;

 private:
  engine::Animation* animation() const;
  void stepState(engine::Animation& anim);
  void ejectShell();
  void playSound(const engine::AudioClipRef& clip);
  void dropScopeSlider();
  float zoomTarget() const;
  bool scopeMaskShown() const;
};
