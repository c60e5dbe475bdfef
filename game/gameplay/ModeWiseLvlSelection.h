#pragma once
// The class-wide values of the mode and level selection that the gameplay scene reads and
// advances: the mode being played and, per mode, the 1-based position of the level being
// played. They live for the whole run (0 at start) and are never stored. The selection
// screen sets them at the level press; the next-level control advances them.

#include "engine/core/Component.h"

class ModeWiseLvlSelection : public engine::Component {
 public:
  /// While a mode is being chosen its 0-based index; from the level press on the mode 1..8.
  static int currentMode;
  /// "CurrentLevel" as read at the level press (only logged by the level manager).
  static int currentLvl;
  static int mode1_CurrentLvl;
  static int mode2_CurrentLvl;
  static int mode3_CurrentLvl;
  static int mode4_CurrentLvl;
  static int mode5_CurrentLvl;
  static int mode6_CurrentLvl;
  static int mode7_CurrentLvl;
  static int mode8_CurrentLvl;

  /// The position value of mode 1..8 (mode1_CurrentLvl ...), or nullptr for another number.
  static int* modePosition(int mode);

  std::string typeName() const override { return "ModeWiseLvlSelection"; }
};
