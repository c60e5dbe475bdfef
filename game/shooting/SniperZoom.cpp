/*
 * Turns a slider value into a zoom level on the scene's Gun and into raise or drop calls on the
 * weapon holder, which is looked up afresh through the input controller each time. setZoom
 * remembers the raise, so changing the level while the scope is up does not toggle it.
 */
#include "game/shooting/SniperZoom.h"

#include "engine/core/Engine.h"
#include "engine/ui/Slider.h"
#include "game/shooting/FPSInputController.h"
#include "game/shooting/Gun.h"
#include "game/shooting/GunHanddle.h"

namespace {

GunHanddle* sceneWeaponHolder() {
  FPSInputController* input = engine::findObjectOfType<FPSInputController>();
  return input ? input->gunHanddle.get() : nullptr;
}

}  // namespace

void SniperZoom::onWake() {
  if (!slider) slider = getComponent<engine::Slider>();
}

void SniperZoom::SliderValue(float zoomingValue) {
  // The level is truncated but the raise test uses the raw value: 1.9 gives level 1, and 0.5 gives
  // level 0 with the scope still raised.
  const int level = static_cast<int>(zoomingValue);
  if (Gun* gun = engine::findObjectOfType<Gun>()) gun->IndexZoom = level;
  zoomValue = static_cast<float>(level);
  if (zoomingValue > 0) {
    SetZoomOn();
    return;
  }
  if (GunHanddle* holder = sceneWeaponHolder()) holder->FalseZoom();
  setZoom = false;
}

void SniperZoom::SetZoomOn() {
  if (setZoom) return;
  if (GunHanddle* holder = sceneWeaponHolder()) holder->Zoom();
  setZoom = true;
}

const engine::MethodTable& SniperZoom::methods() const {
  static const auto table = engine::MethodTable::of<SniperZoom>("SniperZoom", [](auto& t) {
    t.call("SliderValue", &SniperZoom::SliderValue);
    t.call("SetZoomOn", &SniperZoom::SetZoomOn);
  });
  return table;
}
