/*
 * Passes the player's axes and keys on to the flight and weapon components each frame, doing
 * without either one if it is absent.
 */
#include "kits/aircombat/PlayerController.h"

#include "kits/aircombat/FlightSystem.h"
#include "kits/aircombat/WeaponLauncher.h"
#include "kits/touch/TouchControls.h"

namespace kits {

void PlayerController::onWake() {
  if (!flight) flight = getComponent<FlightSystem>();
  if (!weapons) weapons = getComponent<WeaponController>();
}

void PlayerController::onUpdate() {
  FlightSystem* f = flight.get();
  if (!Active) {
    // FlightSystem keeps the last stick it was given, so without this zero the aircraft would go
    // on turning after control is switched off.
    if (f) f->AxisControl(engine::vec2(0.0f));
    return;
  }
  TouchControls& in = TouchControls::current();
  if (f) f->AxisControl(engine::vec2(in.axis(AxisX), in.axis(AxisY)));
  WeaponController* w = weapons.get();
  if (!w) return;
  if (in.keyPressed(engine::Key::Q) || in.keyPressed(engine::Key::Tab)) w->SwitchWeapon();
  if (in.buttonHeld(FireButton) || in.keyHeld(engine::Key::Space)) w->LaunchWeapon();
}

}  // namespace kits
