/*
 * Ties touch shooting to this object's enable and disable callbacks; with no trigger set, both do
 * nothing.
 */
#include "game/menus/OnEnableDisable.h"

#include "game/shooting/SniperTriggerOnTouch.h"

void OnEnableDisable::onEnable() {
  if (SniperTriggerOnTouch* trigger = sniperShootOnTouch.get()) trigger->DisableTouchContol();
}

void OnEnableDisable::onDisable() {
  if (SniperTriggerOnTouch* trigger = sniperShootOnTouch.get()) trigger->ActiveTouchContolWithDelay();
}
