/*
 * Carries a level press from the button to the next scene. onWake publishes the component, onStart
 * brings the stored progress into range and onUpdate unlocks that many buttons. A press then sets
 * the 0-based GlobalScripts::CurrLevelIndex through setGlobalIndex and the 1-based "CurrentLevel"
 * through ChangeScene, which loads "GunSelection" after a delay by way of waiting. Separately,
 * ModeSelection and BackFromSelectedMode switch between the mode panel and a level panel, sharing
 * selectedMode.
 */
#include "game/menus/MissionOneSelection_LS6.h"

#include <algorithm>
#include <charconv>
#include <optional>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Settings.h"
#include "game/gameplay/GlobalScripts.h"
#include "game/menus/ModeWiseLvlSelection.h"

using engine::Settings;

namespace {

/// The decimal integer of a whole text, or nothing (a blank, a sign alone, trailing letters).
std::optional<int> decimal(const std::string& text) {
  int value = 0;
  const char* end = text.data() + text.size();
  const auto [p, ec] = std::from_chars(text.data(), end, value);
  // "12a" parses as 12 but stops before the end, so p != end rejects it. A leading space or plus
  // sign and a number too large for int fail through ec. A negative number such as "-3" is
  // accepted, so the range is the caller's concern.
  if (ec != std::errc() || p != end || text.empty()) return std::nullopt;
  return value;
}

}  // namespace

void MissionOneSelection_LS6::onWake() { instnce = this; }

void MissionOneSelection_LS6::onDestroy() {
  // Clears the reference only while it still points here, so a late destroy cannot wipe out a
  // newer component that has woken since.
  if (instnce.get() == this) instnce.reset();
}

void MissionOneSelection_LS6::onStart() {
  // A scene that sent the player here may have left the game paused.
  engine::Time::setTimeScale(1);
  if (!Settings::hasKey("CurrentLevel")) Settings::setInt("CurrentLevel", 1);
  engine::log("Value in CurrentLevel pref = " + std::to_string(Settings::getInt("CurrentLevel", 0)));
  const int stored = Settings::getInt("LevelOpen", 0);
  engine::log("Levlssss" + std::to_string(stored));
  // Both tests use the value read before either write, so at most one applies: 0 is stored as 1,
  // and 55 as 40. Reading the key again below picks up the corrected value.
  if (stored <= 0) Settings::setInt("LevelOpen", 1);
  if (stored >= 40) Settings::setInt("LevelOpen", 40);
  levelOpen = Settings::getInt("LevelOpen", 0);
  Settings::save();
}

void MissionOneSelection_LS6::onUpdate() {
  // The negative case is cut off before the conversion, since -1 as std::size_t would be huge. The
  // list size then caps the count: 12 open levels with 10 buttons unlock 10. levelOpen is read at
  // start, so a later change to "LevelOpen" shows after the next start.
  const std::size_t open = std::min(static_cast<std::size_t>(std::max(levelOpen, 0)), levelsContent.size());
  for (std::size_t i = 0; i < open; ++i)
    if (engine::GameObject* b = levelsContent[i].get()) unlockLevelButton(*b);
}

// TimeController takes its time slot from this index, so it has to be set before the level starts.
void MissionOneSelection_LS6::setGlobalIndex(int temp) { GlobalScripts::CurrLevelIndex = temp; }

void MissionOneSelection_LS6::OnLoading() {
  engine::setActive(button_back, false);
  engine::setActive(loading, true);
  engine::setActive(back, false);
}

void MissionOneSelection_LS6::ChangeScene(const std::string& sceneName) {
  // Comes before the text is checked, so the panel also appears for a text that is then rejected.
  OnLoading();
  engine::log("Currentlevelhere" + sceneName);
  levelLoaded = sceneName;
  const std::optional<int> level = decimal(sceneName);
  if (!level) {
    // A button's level text must be a number: nothing is stored, the loading panel stays up.
    engine::logWarning("MissionOneSelection_LS6: level text \"" + sceneName + "\" is not a number; nothing stored");
    return;
  }
  Settings::setInt("CurrentLevel", *level);
  Settings::save();
  // The number is already stored by now; outside 1 to 50 only the scene change is left out.
  if (*level < 1 || *level > 50) return;
  engine::Time::setTimeScale(1);
  // The text must match the "waiting" entry in methods().
  invoke("waiting", 10);
}

void MissionOneSelection_LS6::waiting() { engine::Scenes().load("GunSelection"); }

void MissionOneSelection_LS6::OnBtnBack() {
  engine::Scenes().load(engine::Scenes().activeIndex() - 1);
}

void MissionOneSelection_LS6::ModeSelection(const std::string& Name) {
  const engine::Ref<engine::GameObject>* panels[] = {&Levelselection_M1, &Levelselection_M2, &Levelselection_M3,
                                                      &Levelselection_M4, &Levelselection_M5, &Levelselection_M6,
                                                      &Levelselection_M7, &Levelselection_M8};
  for (int i = 0; i < 8; ++i) {
    // Compares the whole name, so "Mode3" picks panels[2], while "mode3" or "Mode9" matches
    // nothing and leaves the screen unchanged.
    if (Name != "Mode" + std::to_string(i + 1)) continue;
    engine::setActive(Modeselection, false);
    engine::setActive(*panels[i], true);
    // Remembered so that BackFromSelectedMode knows which panel to hide.
    selectedMode = *panels[i];
    return;
  }
}

// Knows only the panel that ModeSelection recorded; one opened by other means is not hidden here.
void MissionOneSelection_LS6::BackFromSelectedMode() {
  engine::setActive(selectedMode, false);
  engine::setActive(Modeselection, true);
}

const engine::MethodTable& MissionOneSelection_LS6::methods() const {
  static const auto table = engine::MethodTable::of<MissionOneSelection_LS6>("MissionOneSelection_LS6", [](auto& t) {
    t.call("waiting", &MissionOneSelection_LS6::waiting);
    t.call("OnBtnBack", &MissionOneSelection_LS6::OnBtnBack);
    t.call("OnLoading", &MissionOneSelection_LS6::OnLoading);
    t.call("BackFromSelectedMode", &MissionOneSelection_LS6::BackFromSelectedMode);
    t.call("setGlobalIndex", &MissionOneSelection_LS6::setGlobalIndex);
    t.call("ChangeScene", &MissionOneSelection_LS6::ChangeScene);
    t.call("ModeSelection", &MissionOneSelection_LS6::ModeSelection);
  });
  return table;
}

void MissionOneSelection_LS6::describe(nlohmann::json& out) const {
  out["levelOpen"] = levelOpen;
  // Static, so after a return to the screen this still reports the earlier level text until the
  // next ChangeScene.
  out["levelLoaded"] = levelLoaded;
}
