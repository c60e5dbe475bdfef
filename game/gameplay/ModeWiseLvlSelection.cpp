/*
 * Gives the selection values their storage and maps a mode number to its own position counter, so
 * that callers need not name the eight counters.
 */
#include "game/gameplay/ModeWiseLvlSelection.h"

int ModeWiseLvlSelection::currentMode = 0;
int ModeWiseLvlSelection::currentLvl = 0;
int ModeWiseLvlSelection::mode1_CurrentLvl = 0;
int ModeWiseLvlSelection::mode2_CurrentLvl = 0;
int ModeWiseLvlSelection::mode3_CurrentLvl = 0;
int ModeWiseLvlSelection::mode4_CurrentLvl = 0;
int ModeWiseLvlSelection::mode5_CurrentLvl = 0;
int ModeWiseLvlSelection::mode6_CurrentLvl = 0;
int ModeWiseLvlSelection::mode7_CurrentLvl = 0;
int ModeWiseLvlSelection::mode8_CurrentLvl = 0;

// The pointer refers to the static counter itself, so writing through it advances that mode.
// Callers must test for nullptr, which mode 0 yields.
int* ModeWiseLvlSelection::modePosition(int mode) {
  switch (mode) {
    case 1: return &mode1_CurrentLvl;
    case 2: return &mode2_CurrentLvl;
    case 3: return &mode3_CurrentLvl;
    case 4: return &mode4_CurrentLvl;
    case 5: return &mode5_CurrentLvl;
    case 6: return &mode6_CurrentLvl;
    case 7: return &mode7_CurrentLvl;
    case 8: return &mode8_CurrentLvl;
    default: return nullptr;
  }
}
