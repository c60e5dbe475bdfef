/*
 * Stores the hooks, which start empty and are shared by the whole program.
 */
#include "game/gameplay/ShootingHooks.h"

std::function<void(engine::Component&, int)> ShootingHooks::setClip;
std::function<void(bool)> ShootingHooks::setDrawGui;
std::function<void()> ShootingHooks::applySoundClipOnPlayer;
std::function<void()> ShootingHooks::playWindSound;
std::function<void()> ShootingHooks::openImpactGate;

// An emptied hook tests false, and whatever its function had captured is released.
void ShootingHooks::clear() {
  setClip = nullptr;
  setDrawGui = nullptr;
  applySoundClipOnPlayer = nullptr;
  playWindSound = nullptr;
  openImpactGate = nullptr;
}
