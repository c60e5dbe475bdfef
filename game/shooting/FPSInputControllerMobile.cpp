/*
 * Feeds two input sources into the same look controller and weapon holder: the kit's named axes
 * and buttons, and the component's own touch pads. Either source can flip the zoom flag, which
 * decides whether the slider shows, while changeZoom turns slider movement into single zoom steps.
 * The static bullet counter gates the named fire button and is lowered by Gun on each bolt-action
 * shot.
 */
#include "game/shooting/FPSInputControllerMobile.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/shooting/FPSController.h"
#include "game/shooting/GunHanddle.h"
#include "kits/touch/TouchButton.h"
#include "kits/touch/TouchControls.h"

int FPSInputControllerMobile::bulletCount = 0;

namespace {

void show(engine::GameObject* o, bool on) {
  if (o) o->setActive(on);
}

}  // namespace

void FPSInputControllerMobile::onWake() {
  kits::TouchControls::current();  // the kit reads input from the next frame on
  gunHanddle = getComponent<GunHanddle>();
  FPSmotor = getComponent<FPSController>();
}

void FPSInputControllerMobile::onStart() {
  zoom = false;
  if (engine::Slider* s = slider.get()) s->gameObject().setActive(false);
  if (engine::Text* t = showBullet.get()) t->text = std::to_string(bulletCount);
}

void FPSInputControllerMobile::onUpdate() {
  const kits::TouchControls& in = kits::TouchControls::current();
  FPSController* look = FPSmotor.get();
  GunHanddle* holder = gunHanddle.get();

  if (look) {
    look->mouseDirection = {in.axis("Mouse X"), in.axis("Mouse Y")};
    look->Move({in.axis("Horizontal"), 0, in.axis("Vertical")});
  }
  // Only their press state matters here: polling keeps it current.
  touchAim.OnDragDirection(true);
  touchMove.OnTouchDirection(false);
  if (look) look->Jump(in.buttonHeld("Jump"));

  // The pad is asked before the holder is tested, so it is polled even when there is no holder.
  if (touchShoot.OnTouchPress() && holder) holder->Shoot();
  if (touchZoom.OnTouchRelease()) {
    if (holder) holder->Zoom();
    zoom = !zoom;
  }
  // Compares first, so setActive runs only on a change. A Fire2 toggle further down reaches the
  // slider on the next frame.
  if (engine::Slider* s = slider.get())
    if (s->gameObject().activeSelf() != zoom) s->gameObject().setActive(zoom);

  if (in.buttonPressed("Fire1")) {
    if (bulletCount < 1) {
      engine::log("Dont shoot ");
      if (engine::Text* t = showBullet.get()) t->gameObject().setActive(false);
      show(NoBullet.get(), true);
      // The string has to match an entry in methods(); the notice goes after 2 seconds.
      invoke("SetFalse", 2);
    } else {
      if (holder) holder->Shoot();
      if (engine::Text* t = showBullet.get()) t->text = std::to_string(bulletCount);
    }
  }
  if (in.buttonPressed("Fire2")) {
    if (holder) holder->Zoom();
    zoom = !zoom;
  }
}

void FPSInputControllerMobile::SetFalse() { show(NoBullet.get(), false); }

void FPSInputControllerMobile::changeZoom() {
  const engine::Slider* s = slider.get();
  if (!s) return;
  // The cast drops the fraction: with lastvalue 1, a slider at 3.7 gives v = 3 and two steps of
  // +1; returning to 1.2 gives two steps of -1.
  const int v = static_cast<int>(s->value());
  if (GunHanddle* holder = gunHanddle.get()) {
    if (v < lastvalue)
      for (int i = 0; i < lastvalue - v; ++i) holder->ZoomAdjust(-1);
    else
      for (int i = 0; i < v - lastvalue; ++i) holder->ZoomAdjust(1);
  }
  // Stored even without a holder, so steps made meanwhile are not replayed later.
  lastvalue = v;
}

void FPSInputControllerMobile::ActiveButton() {
  if (engine::GameObject* o = bulletButton.get())
    if (auto* button = o->getComponent<kits::TouchButton>()) button->setEnabled(true);
}

const engine::MethodTable& FPSInputControllerMobile::methods() const {
  static const auto table = engine::MethodTable::of<FPSInputControllerMobile>("FPSInputControllerMobile", [](auto& t) {
    t.call("SetFalse", &FPSInputControllerMobile::SetFalse);
    t.call("changeZoom", &FPSInputControllerMobile::changeZoom);
    t.call("ActiveButton", &FPSInputControllerMobile::ActiveButton);
  });
  return table;
}
