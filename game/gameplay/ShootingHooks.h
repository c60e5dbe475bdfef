#pragma once
// The few calls the gameplay classes make into the shooting side (the player's gun, the
// scene's sound component, the bullet's impact gate). The shooting classes report hits
// into gameplay, so gameplay cannot include them without a cycle; the gameplay scene's
// builder, which knows both, fills these in. An empty hook does nothing.

#include <functional>

#include "engine/core/Component.h"

struct ShootingHooks {
  /// Sets the magazine count (Gun.Clip) of the scene's gun component.
  static std::function<void(engine::Component& gun, int clip)> setClip;
  /// Switches the gun's crosshair overlay on or off (Gun.drawGui).
  static std::function<void(bool on)> setDrawGui;
  /// SoundsBottleShooting.instance.ApplySoundClipOnPlayer().
  static std::function<void()> applySoundClipOnPlayer;
  /// SoundsBottleShooting.instance.PlayWindSound().
  static std::function<void()> playWindSound;
  /// Opens the bullet's impact-effect gate (AS_BulletHiter.chek = true).
  static std::function<void()> openImpactGate;

  /// Empties every hook (a scene builder calls it before filling them).
  static void clear();
};
