#pragma once
// The mode and level choice of the selection screen: the eight mode buttons (child 0 of
// each is its highlight), one level panel per mode whose "LvlsButtons" container holds the
// level buttons in position order (child 1 of each is its lock overlay), the mode flags
// "mode1" ... "mode8" and the unlock counts "mode1_currentLvl" ... "mode8_currentLvl".
//
// Its class-wide values live for the whole run (0 at start) and are never stored: the
// level press sets them and the gameplay scene reads and advances them. They are inline,
// so the gameplay code reads them without linking the selection screen.

#include <string>
#include <vector>

#include "engine/core/Component.h"

class ModeWiseLvlSelection : public engine::Component {
 public:
  /// While a mode is being chosen its 0-based index; from the level press on the mode 1..8.
  static inline int currentMode = 0;
  /// "CurrentLevel" as read at the level press (only logged by the level manager).
  static inline int currentLvl = 0;
  /// For mode N, the 1-based position within mode N of the level being played.
  static inline int mode1_CurrentLvl = 0;
  static inline int mode2_CurrentLvl = 0;
  static inline int mode3_CurrentLvl = 0;
  static inline int mode4_CurrentLvl = 0;
  static inline int mode5_CurrentLvl = 0;
  static inline int mode6_CurrentLvl = 0;
  static inline int mode7_CurrentLvl = 0;
  static inline int mode8_CurrentLvl = 0;

  /// The position value of mode 1..8 (mode1_CurrentLvl ...), or nullptr for another number.
  static int* modePosition(int mode) {
    int* const all[] = {&mode1_CurrentLvl, &mode2_CurrentLvl, &mode3_CurrentLvl, &mode4_CurrentLvl,
                        &mode5_CurrentLvl, &mode6_CurrentLvl, &mode7_CurrentLvl, &mode8_CurrentLvl};
    return mode >= 1 && mode <= 8 ? all[mode - 1] : nullptr;
  }
  /// The unlock-count key of mode 1..8 ("mode1_currentLvl" ...).
  static std::string unlockKey(int mode) { return "mode" + std::to_string(mode) + "_currentLvl"; }

  // [SECTION] Scene fields
  /// Mode buttons, index 0..7; child 0 of each is its highlight.
  std::vector<engine::Ref<engine::GameObject>> allModesButtons;
  /// One level panel per mode, in the order of the buttons.
  std::vector<engine::Ref<engine::GameObject>> allModesPanels;
  /// The level buttons of the panel on show (refilled when a panel opens).
  std::vector<engine::Ref<engine::GameObject>> lvlsButtons;
  engine::Ref<engine::GameObject> modeSelectionPanel;
  /// Leads from the mode choice to the chosen mode's levels; shown once a mode is chosen.
  engine::Ref<engine::GameObject> nextButton;

  // [SECTION] Operations bound to the scene's buttons
  /// Mode button `num` (0..7): highlights it, writes the mode flags, shows nextButton.
  void SelectMode(int num);
  /// nextButton: shows the shared loading panel; the chosen mode's panel opens 6 s later.
  void LoadingPanelForAds();
  /// Delayed call "GoToSelectedModeLvls": opens the chosen mode's level panel with its locks.
  void GoToSelectedModeLvls();
  /// Level button at 0-based position `num` of its mode: stores mode and position, leaves for "GunSelection".
  void SelectLvl(int num);
  /// Back button of a level panel: the mode panel again.
  void BackFromLvlSelection();
  /// Writes 1 to the flag of mode `modeNum` (1-based) and 0 to the others.
  void ActiveSelectedModeForGamePlay(int modeNum);
  /// Creates the missing (or 0) unlock counts as 1.
  void AllModesCurrentLvlsReset();
  /// Collects the level buttons of the open panel, then unlocks them by count.
  void GetActiveModeLevelsButtons();
  void SelectedModeButtonsLockUnlock();

  void onStart() override;
  const engine::MethodTable& methods() const override;
  std::string typeName() const override { return "ModeWiseLvlSelection"; }
  void describe(nlohmann::json& out) const override;
};

/// Makes a level button pressable and hides its lock overlay (child 1).
void unlockLevelButton(engine::GameObject& button);
