/*
 * Passes player input on to the current gun and arms one gun of the list at a time. At start the
 * guns are collected if none were assigned, each gets the view camera and its field of view, and
 * the first is armed. A switch disarms the whole list before it arms the chosen gun, and
 * CurrentGun then decides where the forwarded calls go.
 */
#include "game/shooting/GunHanddle.h"

#include "engine/render/Camera.h"
#include "game/shooting/FPSController.h"
#include "game/shooting/Gun.h"

void GunHanddle::Shoot() {
  if (Gun* g = CurrentGun.get()) g->Shoot();
}
void GunHanddle::Zoom() {
  if (Gun* g = CurrentGun.get()) g->Zoom();
}
void GunHanddle::ZoomToggle() {
  if (Gun* g = CurrentGun.get()) g->ZoomToggle();
}
void GunHanddle::FalseZoom() {
  if (Gun* g = CurrentGun.get()) g->FalseZoom();
}
void GunHanddle::Reload() {
  if (Gun* g = CurrentGun.get()) g->Reload();
}
void GunHanddle::ZoomAdjust(int delta) {
  if (Gun* g = CurrentGun.get()) g->ZoomDelta(delta);
}
void GunHanddle::OffsetAdjust(engine::vec2 delta) {
  if (Gun* g = CurrentGun.get()) g->OffsetAdjust(delta);
}
void GunHanddle::zoominteger(int value) {
  if (Gun* g = CurrentGun.get()) g->zoomChange(value);
}
// Reaches past the gun to its look controller, so it needs both a current gun and a set FPSmotor.
void GunHanddle::HoldBreath(int noiseMult) {
  if (Gun* g = CurrentGun.get())
    if (FPSController* look = g->FPSmotor.get()) look->breathHolderValtarget = static_cast<float>(noiseMult);
}

void GunHanddle::SwitchGun(int index) {
  const engine::Camera* cam = FPScamera.get();
  // This check comes before the disarm loop: while the camera is off, a switch request is dropped
  // and the armed gun stays armed.
  if (!cam || !cam->isActiveAndEnabled()) return;
  for (const engine::Ref<Gun>& g : Guns)
    if (Gun* gun = g.get()) gun->SetActive(false);
  if (index < 0 || index >= static_cast<int>(Guns.size())) return;
  GunIndex = index;
  CurrentGun = Guns[static_cast<std::size_t>(index)];
  if (Gun* gun = CurrentGun.get()) gun->SetActive(true);
}

void GunHanddle::SwitchGun() {
  // With three guns, index 2 gives 3 < 3, which is false, so the next is 0. An empty list also
  // gives 0, which the range check in SwitchGun(int) rejects.
  const int next = GunIndex + 1 < static_cast<int>(Guns.size()) ? GunIndex + 1 : 0;
  SwitchGun(next);
}

void GunHanddle::onStart() {
  if (Guns.empty())
    for (Gun* g : gameObject().getComponentsInChildren<Gun>(true)) Guns.emplace_back(g);
  if (engine::Camera* cam = FPScamera.get()) {
    for (const engine::Ref<Gun>& g : Guns) {
      if (Gun* gun = g.get()) {
        gun->NormalCamera = cam;
        // Must be filled in before SwitchGun(0) below, because arming a gun resets its view.
        gun->fovTemp = cam->fieldOfView;
      }
    }
  }
  SwitchGun(0);
}

const engine::MethodTable& GunHanddle::methods() const {
  static const auto table = engine::MethodTable::of<GunHanddle>("GunHanddle", [](auto& t) {
    t.call("Shoot", &GunHanddle::Shoot);
    t.call("Zoom", &GunHanddle::Zoom);
    t.call("ZoomToggle", &GunHanddle::ZoomToggle);
    t.call("FalseZoom", &GunHanddle::FalseZoom);
    t.call("Reload", &GunHanddle::Reload);
    t.call("ZoomAdjust", &GunHanddle::ZoomAdjust);
    t.call("zoominteger", &GunHanddle::zoominteger);
    t.call("HoldBreath", &GunHanddle::HoldBreath);
    t.call("Hide", &GunHanddle::Hide);
    // The cast picks the int overload; the bare address of an overloaded method would be ambiguous
    // here.
    t.call("SwitchGun", static_cast<void (GunHanddle::*)(int)>(&GunHanddle::SwitchGun));
  });
  return table;
}
