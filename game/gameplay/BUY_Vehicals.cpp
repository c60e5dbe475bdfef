/*
 * Starts with no weapon finish chosen, so the gun keeps its own texture.
 */
#include "game/gameplay/BUY_Vehicals.h"

int BUY_Vehicals::x = 0;
