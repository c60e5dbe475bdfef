#pragma once
// The sniper rig of the gameplay scene, built as a level designer would set it up: the
// player body with its look and input controllers and weapon holder, the view camera and
// the weapon camera, the rifle model with its four animation states and the cycle's
// sounds, the bullet and case templates, the crosshair and scope pictures, the scope
// slider, the bullet counter, the touch-and-hold trigger and a full-screen drag zone.

#include "engine/core/Math.h"
#include "game/shooting/RifleModel.h"  // the rifle the rig carries, also shown in the weapon shop

namespace engine {
class Camera;
class GameObject;
class Slider;
}  // namespace engine
class FPSController;
class Gun;
class GunHanddle;
class SniperTriggerOnTouch;
class SniperZoom;
class UiBullets;

/// Layer of the rifle model and the cases: only the weapon camera draws it.
inline constexpr int kWeaponLayer = 8;
/// Layer of the bullets: the hit-resolving ray's mask (ignoreWalkThru) skips it.
inline constexpr int kBulletLayer = 2;

struct SniperRigOptions {
  /// The scene's UI canvas: the scope slider and the bullet counter go under it (null: the rig makes its own).
  engine::GameObject* canvas = nullptr;
  /// Bullets in the magazine until the level manager sets the level's count.
  int clip = 30;
  /// Touches aim and fire from the start (panels switch it off and on again).
  bool touchShooting = true;
  /// Seconds a finger must stay down to raise the scope.
  float holdTime = 1;
};

/// The pieces of a built rig, for the scene builder to wire into the level and the dialogs.
struct SniperRig {
  engine::GameObject* root = nullptr;    // "PlayerRig", tag "Player": placed and turned per level
  engine::GameObject* player = nullptr;  // "Player": the view pivot the look turns; has an audio source
  engine::Camera* viewCamera = nullptr;  // tag "MainCamera"
  engine::Camera* weaponCamera = nullptr;
  FPSController* look = nullptr;
  GunHanddle* holder = nullptr;
  Gun* gun = nullptr;
  SniperTriggerOnTouch* trigger = nullptr;
  SniperZoom* zoom = nullptr;
  engine::Slider* slider = nullptr;
  UiBullets* counter = nullptr;
  /// The rig's on-screen controls (slider, counter, drag zone): hide it while a panel covers the view.
  engine::GameObject* controls = nullptr;
};

/// Builds the rig in the scene being built and returns its root; `parts`, when given, receives every piece.
engine::GameObject* buildSniperRig(const SniperRigOptions& options = {}, SniperRig* parts = nullptr);
