/*
 * Carries the player from the choice of a mode to the gun selection scene. SelectMode records the
 * mode in currentMode and in the flags, LoadingPanelForAds covers the screen and schedules
 * GoToSelectedModeLvls, and that opens the matching panel, whose buttons are then collected and
 * unlocked by the stored count. SelectLvl ends the path by storing the mode, setting the level
 * position and loading the next scene. The steps share the static currentMode, which is 0-based
 * until SelectLvl replaces it with the 1-based number.
 */
#include "game/menus/ModeWiseLvlSelection.h"

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Settings.h"
#include "engine/ui/Selectable.h"
#include "game/menus/MissionOneSelection_LS6.h"

using engine::Settings;

namespace {

// Differs from unlockKey() only by the suffix: mode 3 has the flag "mode3" and the count
// "mode3_currentLvl".
std::string flagKey(int mode) { return "mode" + std::to_string(mode); }

// The panel belongs to the MissionOneSelection_LS6 instance, so it is fetched at each use; without
// an instance the reference is empty.
engine::Ref<engine::GameObject> loadingPanel() {
  MissionOneSelection_LS6* m = MissionOneSelection_LS6::instnce.get();
  return m ? m->loading : engine::Ref<engine::GameObject>();
}

}  // namespace

void unlockLevelButton(engine::GameObject& button) {
  if (auto* s = button.getComponent<engine::Selectable>()) s->interactable = true;
  if (engine::Transform* lock = button.transform().child(1)) lock->gameObject().setActive(false);
}

void ModeWiseLvlSelection::onStart() {
  // Both values are static and outlive the scene, so a 1-based mode left by an earlier level press
  // has to be cleared here.
  currentLvl = 0;
  currentMode = 0;
  const int modes = static_cast<int>(allModesButtons.size());
  for (int i = 1; i <= modes; ++i) {
    // After a visit in which no mode was chosen, every flag is 1 again.
    const int flag = Settings::getInt(flagKey(i), 0);
    if (flag != 0 && flag != 1)
      engine::logWarning("ModeWiseLvlSelection: \"" + flagKey(i) + "\" holds " + std::to_string(flag) +
                         ", not 0 or 1; set to 1");
    if (flag != 1) Settings::setInt(flagKey(i), 1);
    engine::log("Values in modes" + std::to_string(i) + " = " + std::to_string(Settings::getInt(flagKey(i), 0)));
  }
  engine::setActive(nextButton, false);
  AllModesCurrentLvlsReset();
}

// Counts above 0 are kept, so progress survives: a stored 5 is skipped, while 0 becomes 1 and the
// mode's position also becomes 1. The loop stays within 1..8, where modePosition() does not return
// null.
void ModeWiseLvlSelection::AllModesCurrentLvlsReset() {
  for (int mode = 1; mode <= 8; ++mode) {
    const int count = Settings::getInt(unlockKey(mode), 0);
    if (count > 0) continue;
    // A negative count would lock the mode for good: it starts again from its first level.
    if (count < 0)
      engine::logWarning("ModeWiseLvlSelection: \"" + unlockKey(mode) + "\" holds " + std::to_string(count) +
                         "; set to 1");
    *modePosition(mode) = 1;
    Settings::setInt(unlockKey(mode), 1);
  }
}

// `num` is 0-based and the flags are 1-based: num = 2 highlights the third button, sets
// currentMode to 2 and writes 1 to "mode3".
void ModeWiseLvlSelection::SelectMode(int num) {
  for (std::size_t i = 0; i < allModesButtons.size(); ++i)
    if (engine::GameObject* b = allModesButtons[i].get())
      if (engine::Transform* highlight = b->transform().child(0))
        highlight->gameObject().setActive(static_cast<int>(i) == num);
  currentMode = num;
  ActiveSelectedModeForGamePlay(num + 1);
  engine::setActive(nextButton, true);
}

void ModeWiseLvlSelection::ActiveSelectedModeForGamePlay(int modeNum) {
  const int modes = static_cast<int>(allModesButtons.size());
  // A `modeNum` outside 1..modes matches no button and leaves every flag at 0.
  for (int i = 1; i <= modes; ++i) {
    Settings::setInt(flagKey(i), i == modeNum ? 1 : 0);
    engine::log((i == modeNum ? "Values in selected mode = " : "Values in other mode = ") +
                std::to_string(Settings::getInt(flagKey(i), 0)));
  }
}

void ModeWiseLvlSelection::LoadingPanelForAds() {
  engine::setActive(loadingPanel(), true);
  // The string is the name under which methods() lists the call; keep the two the same.
  invoke("GoToSelectedModeLvls", 6);
}

void ModeWiseLvlSelection::GoToSelectedModeLvls() {
  for (std::size_t i = 0; i < allModesPanels.size(); ++i) {
    engine::GameObject* panel = allModesPanels[i].get();
    if (!panel) continue;
    const bool chosen = static_cast<int>(i) == currentMode;
    panel->setActive(chosen);
    // The lookup comes after setActive because it searches for an active "LvlsButtons" container.
    if (chosen) GetActiveModeLevelsButtons();
  }
  engine::setActive(modeSelectionPanel, false);
  engine::setActive(nextButton, false);
  engine::setActive(loadingPanel(), false);
}

void ModeWiseLvlSelection::GetActiveModeLevelsButtons() {
  engine::GameObject* container = engine::GameObject::find("LvlsButtons");
  if (!container) {
    engine::logWarning("ModeWiseLvlSelection: no active \"LvlsButtons\" in the opened panel; no level is unlocked");
    return;
  }
  // Cleared only once a container is found, then refilled in child order, so that index equals
  // level position.
  lvlsButtons.clear();
  for (engine::Transform* c : container->transform().children()) lvlsButtons.emplace_back(&c->gameObject());
  SelectedModeButtonsLockUnlock();
}

void ModeWiseLvlSelection::SelectedModeButtonsLockUnlock() {
  // currentMode is still the 0-based index of the chosen mode here.
  const int count = Settings::getInt(unlockKey(currentMode + 1), 0);
  // Bounded by both numbers: a count of 3 unlocks indexes 0 to 2, and a count above the number of
  // buttons stops at the last one.
  for (int i = 0; i < count && i < static_cast<int>(lvlsButtons.size()); ++i)
    if (engine::GameObject* b = lvlsButtons[static_cast<std::size_t>(i)].get()) unlockLevelButton(*b);
}

// Expects currentMode to be 0-based on entry. With currentMode 2 and num 4 it stores "CurrentMode"
// = 3, reads that back into currentMode, and sets mode3_CurrentLvl to 5.
void ModeWiseLvlSelection::SelectLvl(int num) {
  currentLvl = num;
  Settings::setInt("CurrentMode", currentMode + 1);
  currentLvl = Settings::getInt("CurrentLevel", 0);
  currentMode = Settings::getInt("CurrentMode", 0);
  engine::log("current level is = " + std::to_string(currentLvl));
  engine::log("Current mode is = " + std::to_string(currentMode));
  if (int* position = modePosition(currentMode)) {
    *position = num + 1;
    if (currentMode == 1) {
      engine::log("current mode and level = " + std::to_string(currentMode) + " " + std::to_string(*position));
      engine::log("current level = " + std::to_string(*position));
    }
  }
  engine::Scenes().load("GunSelection");
}

// nextButton was hidden when the level panel opened and stays hidden until a mode is pressed
// again.
void ModeWiseLvlSelection::BackFromLvlSelection() {
  engine::setActive(modeSelectionPanel, true);
  for (const auto& panel : allModesPanels) engine::setActive(panel, false);
}

const engine::MethodTable& ModeWiseLvlSelection::methods() const {
  static const auto table = engine::MethodTable::of<ModeWiseLvlSelection>("ModeWiseLvlSelection", [](auto& t) {
    t.call("SelectMode", &ModeWiseLvlSelection::SelectMode);
    t.call("ActiveSelectedModeForGamePlay", &ModeWiseLvlSelection::ActiveSelectedModeForGamePlay);
    t.call("LoadingPanelForAds", &ModeWiseLvlSelection::LoadingPanelForAds);
    t.call("GoToSelectedModeLvls", &ModeWiseLvlSelection::GoToSelectedModeLvls);
    t.call("SelectLvl", &ModeWiseLvlSelection::SelectLvl);
    t.call("BackFromLvlSelection", &ModeWiseLvlSelection::BackFromLvlSelection);
  });
  return table;
}

void ModeWiseLvlSelection::describe(nlohmann::json& out) const {
  out["currentMode"] = currentMode;
  out["lvlsButtons"] = lvlsButtons.size();
}
