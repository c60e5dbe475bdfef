/*
 * Polls the chosen finish and the purchase flags every frame, so a purchase unlocks play without a
 * call from the shop; setActive runs only when a state has to change.
 */
#include "game/menus/FinishLock.h"

#include "engine/platform/Settings.h"
#include "game/menus/BUY_Vehicals.h"

bool FinishLock::owned(int x) {
  if (x == 1) return engine::Settings::getInt("Buyed3", 0) == 1;
  if (x == 2) return engine::Settings::getInt("Buyed2", 0) == 1;
  // Reached by 0 (nothing chosen) and 3 (back at position 1).
  return true;
}

void FinishLock::onUpdate() {
  const bool ok = owned(BUY_Vehicals::x);
  engine::GameObject* p = play.get();
  if (p && p->activeSelf() != ok) p->setActive(ok);
  engine::GameObject* hint = lockedHint.get();
  if (hint && hint->activeSelf() == ok) hint->setActive(!ok);
}
