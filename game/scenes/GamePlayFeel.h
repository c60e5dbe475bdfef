#pragma once
// How aiming and shooting feel in the gameplay scene, wired onto the sniper rig: desktop
// controls beside the touch path, the hold-to-aim feedback, the zoom bar that follows the
// zoom in use, the bullet camera, the controls help on the Play panel, the pause panel's
// settings (look sensitivity, bullet camera) and the failure dialog's reason line.

#include <string>

namespace engine {
class GameObject;
}
struct SniperRig;
class GameManager_LS6;
class ObjectiveHandler;

/// The player's settings of this part of the game, in the settings store.
struct AimingSettings {
  /// "BulletCamera": 1 on, 2 off, unset: the host's default.
  static constexpr const char* kBulletCameraKey = "BulletCamera";
  /// The default when the player has not chosen: the window host turns it on; headless runs
  /// (tests, the bot) play without it, so a level plays the same frames as before.
  static bool bulletCameraByDefault;
  static bool bulletCameraOn();
  static void setBulletCameraOn(bool on);
};

/// The pieces of the gameplay scene the feel is wired onto.
struct AimingFeelScene {
  engine::GameObject* canvas = nullptr;
  const SniperRig* rig = nullptr;
  GameManager_LS6* controller = nullptr;
  ObjectiveHandler* objectives = nullptr;
  engine::GameObject* playPanel = nullptr;
  engine::GameObject* pausedRoot = nullptr;
  /// The pause panel's box: the settings rows go under its title.
  engine::GameObject* pausedBox = nullptr;
  float pausedSettingsTop = 0;
  engine::GameObject* failedRoot = nullptr;
  engine::GameObject* failedBox = nullptr;
  float failedReasonTop = 0;
  /// A flight level: the aircraft's controls, not the rifle's.
  bool flight = false;
};

/// The text of the controls help on the Play panel: the rifle's, or the aircraft's in a flight.
std::string controlsHelpText(bool flight);

/// Adds every piece above to the scene being built.
void addAimingFeel(const AimingFeelScene& scene);
