/*
 * Polls the touch kit once per frame and passes the readings on as calls, keeping no state beyond
 * the two references found on waking. Look and movement come first, then the weapon commands;
 * either half is skipped when its component is absent.
 */
#include "game/shooting/FPSInputController.h"

#include "game/shooting/FPSController.h"
#include "game/shooting/GunHanddle.h"
#include "kits/touch/TouchControls.h"

using engine::Key;

void FPSInputController::onWake() {
  kits::TouchControls::current();  // the kit reads input from the next frame on
  gunHanddle = getComponent<GunHanddle>();
  FPSmotor = getComponent<FPSController>();
}

void FPSInputController::onUpdate() {
  const kits::TouchControls& in = kits::TouchControls::current();
  FPSController* look = FPSmotor.get();
  GunHanddle* holder = gunHanddle.get();

  if (look) {
    look->Aim({in.axis("Mouse X"), in.axis("Mouse Y")});
    look->Move({in.axis("Horizontal"), 0, in.axis("Vertical")});
    look->Jump(in.buttonHeld("Jump"));
    // The breath target is rewritten every frame, so letting go of the key restores 1 without a
    // release event.
    if (in.keyHeld(Key::LeftShift)) {
      look->Boost(1.7f);
      look->Holdbreath(0);
    } else {
      look->Holdbreath(1);
    }
  }
  if (!holder) return;
  // Holding the button calls Shoot every frame and leaves the firing pace to the weapon.
  if (in.buttonHeld("Fire1")) holder->Shoot();
  if (in.buttonPressed("Fire2")) holder->Zoom();
  const float scroll = in.axis("Mouse ScrollWheel");
  if (scroll < 0) holder->ZoomAdjust(-1);
  if (scroll > 0) holder->ZoomAdjust(1);
  if (in.keyPressed(Key::R)) holder->Reload();
  if (in.keyPressed(Key::Q)) holder->SwitchGun();
  if (in.keyPressed(Key::Z)) holder->OffsetAdjust({0, -1});
  if (in.keyPressed(Key::X)) holder->OffsetAdjust({0, 1});
  if (in.keyPressed(Key::C)) holder->OffsetAdjust({-1, 0});
  if (in.keyPressed(Key::V)) holder->OffsetAdjust({1, 0});
}
