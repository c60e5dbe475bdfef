#include "game/menus/Mainplayprefab.h"

#include "engine/core/Engine.h"

void Mainplayprefab::onWake() {
  if (onetime) engine::instantiate(xml_Readerobj);
}

void Mainplayprefab::onStart() {
  // The menu runs at normal speed whatever the previous scene left behind (a paused level).
  engine::Time::setTimeScale(1);
  // The banner and level-selection requests of this hook go to the ad caller, which the
  // mediation builds; until it exists there is nothing to ask.
  if (onetime) onetime = false;
}
