#pragma once
// The selection screen's shared part: the loading panel, the global level number
// ("CurrentLevel"), the flat list of levels unlocked by "LevelOpen", the change to
// "GunSelection" after a level press, the back button to the main menu and the direct
// panel switch by name.

#include <string>
#include <vector>

#include "engine/core/Component.h"

class MissionOneSelection_LS6 : public engine::Component {
 public:
  /// The component itself, set when it wakes.
  static inline engine::Ref<MissionOneSelection_LS6> instnce;
  /// The level text last passed to ChangeScene.
  static inline std::string levelLoaded;

  // [SECTION] Scene fields
  /// The loading panel shared with ModeWiseLvlSelection.
  engine::Ref<engine::GameObject> loading;
  /// The back control and its button; hidden while a level loads.
  engine::Ref<engine::GameObject> back;
  engine::Ref<engine::GameObject> button_back;
  engine::Ref<engine::GameObject> Modeselection;
  engine::Ref<engine::GameObject> Levelselection_M1, Levelselection_M2, Levelselection_M3, Levelselection_M4,
      Levelselection_M5, Levelselection_M6, Levelselection_M7, Levelselection_M8;
  /// The panel the direct switch opened.
  engine::Ref<engine::GameObject> selectedMode;
  /// Level buttons unlocked by the "LevelOpen" count.
  std::vector<engine::Ref<engine::GameObject>> levelsContent;
  /// "LevelOpen" as read (and clamped into 1..40) at start.
  int levelOpen = 0;

  // [SECTION] Operations
  /// Level button, with its global number as decimal text: loading panel, "CurrentLevel", a change after 10 s.
  void ChangeScene(const std::string& sceneName);
  /// Level button, with its global number minus one: GlobalScripts::CurrLevelIndex.
  void setGlobalIndex(int temp);
  /// The loading state of the panels.
  void OnLoading();
  /// Delayed call "waiting": changes to "GunSelection".
  void waiting();
  /// Back button of the mode panel: the previous build index (the main menu).
  void OnBtnBack();
  /// "Mode1" ... "Mode8": hides the mode panel and shows that mode's level panel, without flags or locks.
  void ModeSelection(const std::string& Name);
  void BackFromSelectedMode();

  void onWake() override;
  void onStart() override;
  void onUpdate() override;
  void onDestroy() override;
  const engine::MethodTable& methods() const override;
  std::string typeName() const override { return "MissionOneSelection_LS6"; }
  void describe(nlohmann::json& out) const override;
};
