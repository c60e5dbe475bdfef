#include "game/shooting/DesktopAim.h"

#include <algorithm>

#include "engine/input/InputSystem.h"
#include "engine/input/Screen.h"
#include "engine/platform/Settings.h"
#include "game/shooting/GunHanddle.h"
#include "game/shooting/SniperTriggerOnTouch.h"
#include "kits/touch/TouchControls.h"
#include "kits/touch/TouchZone.h"

using engine::MouseButton;

int DesktopAim::sensitivityPercent() {
  const int v = engine::Settings::getInt(kSensitivityKey, 0);
  return v == 0 ? 100 : std::clamp(v, kMinSensitivity, kMaxSensitivity);
}

void DesktopAim::setSensitivityPercent(int percent) {
  engine::Settings::setInt(kSensitivityKey, std::clamp(percent, kMinSensitivity, kMaxSensitivity));
}

void DesktopAim::onEnable() {
  // The right button is the scope's here, not the kit's "Fire2" (which toggles the zoom).
  kits::TouchControls::current().rightButtonIsFire2 = false;
}

void DesktopAim::onDisable() {
  if (aiming_) endAim();
  engine::InputSystem::current().mouseAsTouch = true;
  restoreTouch_ = false;
  kits::TouchControls::current().rightButtonIsFire2 = true;
}

void DesktopAim::onUpdate() {
  engine::InputSystem& in = engine::InputSystem::current();
  kits::TouchControls& controls = kits::TouchControls::current();
  const float scale = kBaseLookScale * static_cast<float>(sensitivityPercent()) / 100.0f;
  if (kits::TouchZone* zone = dragZone.get()) zone->sensitivity = scale;
  controls.mouseLookScale = scale;

  if (in.keyPressed(engine::Key::Escape) && onEscape) onEscape();

  // The left button becomes a finger again once it is up (a finger lifted that never went
  // down would be a fault of its own).
  if (restoreTouch_ && !in.mouseHeld(MouseButton::Left)) {
    restoreTouch_ = false;
    in.mouseAsTouch = true;
  }
  if (inputBlocked && inputBlocked()) return;

  SniperTriggerOnTouch* t = trigger.get();
  // Panels take touch shooting away while they cover the view; the desktop path goes with it.
  const bool allowed = t && t->ShootingUsingTouch;
  if (aiming_ && (!allowed || !in.mouseHeld(MouseButton::Right))) {
    endAim();
    return;
  }
  if (!aiming_ && allowed && in.mousePressed(MouseButton::Right)) beginAim();
  if (aiming_ && in.mousePressed(MouseButton::Left))
    if (GunHanddle* h = holder.get()) h->Shoot();
}

void DesktopAim::beginAim() {
  aiming_ = true;
  if (SniperTriggerOnTouch* t = trigger.get()) t->ActiveSniperScope();
  engine::InputSystem& in = engine::InputSystem::current();
  // While aiming with the right button the left one is a trigger, not a finger on the view.
  if (!in.mouseHeld(MouseButton::Left)) in.mouseAsTouch = false;
  kits::TouchControls::current().mouseLook = true;
  engine::Screen::setCursorLocked(true);
}

void DesktopAim::endAim() {
  aiming_ = false;
  if (SniperTriggerOnTouch* t = trigger.get(); t && t->scopeIsActive) t->DisableSniperScope();
  restoreTouch_ = true;
  kits::TouchControls::current().mouseLook = false;
  engine::Screen::setCursorLocked(false);
}
