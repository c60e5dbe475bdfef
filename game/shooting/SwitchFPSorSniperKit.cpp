/*
 * Swaps two sets of scene objects by switching their active state, one method for each direction.
 * Every reference goes through show, so a scene may leave some of them unset. The way back to the
 * first-person rig does more: it renews the FPSMainObject reference and moves the player.
 */
#include "game/shooting/SwitchFPSorSniperKit.h"

namespace {

// An unset or expired reference is skipped, and the remaining objects still switch.
void show(const engine::Ref<engine::GameObject>& object, bool on) {
  if (engine::GameObject* o = object.get()) o->setActive(on);
}

}  // namespace

void SwitchFPSorSniperKit::SwitchToSniperKit() {
  show(FPSMainObject, false);
  show(SniperPlayer, true);
  show(SniperPresetObject, true);
  show(SniperActionCam, true);
  show(FpsFireButton, false);
  show(SniperFireButton, true);
}

void SwitchFPSorSniperKit::SwitchToFPSkit() {
  show(FpsFireButton, true);
  show(SniperFireButton, false);
  show(FPSMainObject, true);
  show(SniperPlayer, false);
  show(SniperPresetObject, false);
  show(SniperActionCam, false);
  // The weapons object may have been rebuilt while hidden: look it up again by name.
  FPSMainObject = engine::GameObject::find("FPS Weapons");
  // Applied on every switch back, so the place where the player stood before is not kept.
  if (engine::GameObject* p = FpsPlayer.get()) p->transform().setPosition(engine::vec3(0, 2, 30));
}

const engine::MethodTable& SwitchFPSorSniperKit::methods() const {
  static const auto table = engine::MethodTable::of<SwitchFPSorSniperKit>("SwitchFPSorSniperKit", [](auto& t) {
    t.call("SwitchToSniperKit", &SwitchFPSorSniperKit::SwitchToSniperKit);
    t.call("SwitchToFPSkit", &SwitchFPSorSniperKit::SwitchToFPSkit);
  });
  return table;
}
