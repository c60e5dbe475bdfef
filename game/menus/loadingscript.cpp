/*
 * Checks the stored acceptance on every update, so a notice accepted in an earlier run is hidden
 * without a press.
 */
#include "game/menus/loadingscript.h"

#include "engine/platform/Settings.h"

void loadingscript::onStart() {
  // The close button is scheduled only if the notice is itself active at start; a notice switched
  // on later gets no timer from here.
  if (engine::GameObject* p = Privacy.get(); p && p->activeSelf()) invoke("Exitbutton1", 6);
}

void loadingscript::onUpdate() {
  if (engine::Settings::getInt("PrivacyPolicy", 0) == 1) engine::setActive(Privacy, false);
}

void loadingscript::WaitforLoad() {
  if (engine::Settings::getInt("PrivacyPolicy", 0) != 0) return;
  engine::Settings::setInt("PrivacyPolicy", 1);
  engine::setActive(Privacy, false);
}

void loadingscript::Exitbutton1() { engine::setActive(Exitbutton, true); }

const engine::MethodTable& loadingscript::methods() const {
  static const auto table = engine::MethodTable::of<loadingscript>("loadingscript", [](auto& t) {
    t.call("WaitforLoad", &loadingscript::WaitforLoad);
    t.call("Exitbutton1", &loadingscript::Exitbutton1);
  });
  return table;
}
