#pragma once
// The class-wide values of the level flow a run of the game keeps between scenes, as a fresh
// run has them: reset before and after every test that runs the game, so no test sees
// another's run.

#include "game/gameplay/GlobalScripts.h"
#include "game/gameplay/ShootingHooks.h"
#include "game/gameplay/TimeController.h"
#include "game/menus/BUY_Vehicals.h"
#include "game/menus/ModeWiseLvlSelection.h"

namespace gametest {

inline void resetRunValues() {
  GlobalScripts::CurrLevelIndex = 0;
  ModeWiseLvlSelection::currentMode = 0;
  ModeWiseLvlSelection::currentLvl = 0;
  for (int m = 1; m <= 8; ++m) *ModeWiseLvlSelection::modePosition(m) = 0;
  BUY_Vehicals::x = 0;
  TimeController::isTimeOver = false;
  ShootingHooks::clear();
}

}  // namespace gametest
