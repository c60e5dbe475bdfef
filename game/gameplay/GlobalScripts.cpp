/*
 * Holds the run-wide level index, starting at the first level.
 */
#include "game/gameplay/GlobalScripts.h"

int GlobalScripts::CurrLevelIndex = 0;
