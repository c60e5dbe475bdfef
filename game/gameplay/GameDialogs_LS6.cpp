/*
 * Switches the result, pause and break panels on and off, and freezes play by setting the game
 * speed factor to 0. A success writes coins and the mode's unlock into the settings store. Next
 * moves the stored level number and the mode's position on before it requests the gameplay scene,
 * whose onStart reads them again. diaCalled, cleared at start, lets one success or failure dialog
 * open per scene run; the pause, time-up and break panels ignore it. Scene references may be
 * empty, and the helpers then skip them.
 */
#include "game/gameplay/GameDialogs_LS6.h"

#include <nlohmann/json.hpp>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Settings.h"
#include "engine/render/Camera.h"
#include "game/menus/BUY_Vehicals.h"
#include "game/gameplay/GameManager_LS6.h"
#include "game/gameplay/GlobalScripts.h"
#include "game/gameplay/LevelManger.h"
#include "game/menus/ModeWiseLvlSelection.h"
#include "game/gameplay/ShootingHooks.h"

engine::Ref<GameDialogs_LS6> GameDialogs_LS6::instance;

namespace {

using engine::Settings;

void setShown(const engine::Ref<engine::GameObject>& r, bool on) {
  if (engine::GameObject* go = r.get()) go->setActive(on);
}

void setText(const engine::Ref<engine::Text>& r, std::string s) {
  if (engine::Text* t = r.get()) t->text = std::move(s);
}

// Mode 3 gives "mode3_currentLvl", the key of the highest unlocked position in that mode.
std::string unlockKey(int mode) { return "mode" + std::to_string(mode) + "_currentLvl"; }

// The hook may be unset, in which case the crosshair is left alone.
void setDrawGui(bool on) {
  if (ShootingHooks::setDrawGui) ShootingHooks::setDrawGui(on);
}

}  // namespace

const engine::MethodTable& GameDialogs_LS6::methods() const {
  // Built on the first call and then shared by all instances. The names must match the strings
  // given to invoke, as with "DisableArcherTargetHitScore".
  static const auto table = engine::MethodTable::of<GameDialogs_LS6>("GameDialogs_LS6", [](auto& t) {
    t.call("Dia_Success", &GameDialogs_LS6::Dia_Success);
    t.call("Dia_Failed", &GameDialogs_LS6::Dia_Failed);
    t.call("Dia_Paused", &GameDialogs_LS6::Dia_Paused);
    t.call("Dia_Resume", &GameDialogs_LS6::Dia_Resume);
    t.call("Dia_TimesUp", &GameDialogs_LS6::Dia_TimesUp);
    t.call("Dia_CommercialBreak", &GameDialogs_LS6::Dia_CommercialBreak);
    t.call("ClearUI", &GameDialogs_LS6::ClearUI);
    t.call("ShowUI", &GameDialogs_LS6::ShowUI);
    t.call("Btn_Next", &GameDialogs_LS6::Btn_Next);
    t.call("Btn_Restart", &GameDialogs_LS6::Btn_Restart);
    t.call("Btn_Main", &GameDialogs_LS6::Btn_Main);
    t.call("Btn_Resume", &GameDialogs_LS6::Btn_Resume);
    t.call("resetLevel", &GameDialogs_LS6::resetLevel);
    t.call("DisplayArcherTargetHitScore", &GameDialogs_LS6::DisplayArcherTargetHitScore);
    t.call("DisableArcherTargetHitScore", &GameDialogs_LS6::DisableArcherTargetHitScore);
  });
  return table;
}

void GameDialogs_LS6::onWake() { instance = this; }

void GameDialogs_LS6::onDestroy() {
  // Clears the reference only while it still names this object, so dialogs that woke later stay
  // registered when an older one is destroyed.
  if (instance.get() == this) instance.reset();
}

void GameDialogs_LS6::onStart() {
  Coinslevel = Settings::getInt("coinscore", 0);
  setText(Coins, std::to_string(Settings::getInt("coinscore", 0)));
  // Opens the guard for a new attempt; nothing else in this class sets it back to false.
  diaCalled = false;

  const engine::TextureRef* finish = nullptr;
  switch (BUY_Vehicals::x) {
    case 1: finish = &Gun1; break;
    case 2: finish = &Gun2; break;
    case 3: finish = &Gun3; break;
    default: break;
  }
  // With x at 0 or outside 1..3 finish stays null and the material keeps the texture it has.
  if (finish && Gun22) Gun22->mainTexture = *finish;

  engine::log("Mode6 pref value = " + std::to_string(Settings::getInt("mode6", 0)));
  engine::log("Mode6 lvl number = " + std::to_string(ModeWiseLvlSelection::mode6_CurrentLvl));
  engine::log("Mode6 pref lvl number = " + std::to_string(Settings::getInt("mode6_currentLvl", 0)));
  engine::log("Mode1 pref value = " + std::to_string(Settings::getInt("mode1", 0)));
  engine::log("Mode1 lvl number = " + std::to_string(ModeWiseLvlSelection::mode1_CurrentLvl));
  engine::log("Mode1 pref lvl number = " + std::to_string(Settings::getInt("mode1_currentLvl", 0)));

  // Mode 8 is the archery mode; in other modes the hit counter is hidden and the goal text is not
  // filled in.
  if (ModeWiseLvlSelection::currentMode != 8) {
    setShown(archerTargetCountObj, false);
  } else if (LevelManger* lm = LevelManger::Inatance.get()) {
    // CurrentLevel counts from 1 and the goal table from 0, so level 12 reads entry 11. A missing
    // level gives -1 and, like a level past the table's end, leaves the text unchanged.
    const int k = Settings::getInt("CurrentLevel", 0) - 1;
    if (k >= 0 && k < static_cast<int>(lm->hitArcherTargetLvlWise.size()))
      setText(archerTargetTotalText, std::to_string(lm->hitArcherTargetLvlWise[static_cast<std::size_t>(k)]));
  }
}

void GameDialogs_LS6::click() { playOnce(buttonSound); }

void GameDialogs_LS6::playOnce(const engine::AudioClipRef& clip) {
  // The clip plays on the audio source of this same object; without a source or a clip the call is
  // silent.
  if (auto* source = getComponent<engine::AudioSource>(); source && clip) source->playOneShot(clip);
}

void GameDialogs_LS6::ClearUI() {
  setDrawGui(false);
  setShown(PauseBtn, false);
  setShown(GameControls, false);
}

// Undoes ClearUI for the crosshair and the pause control only; GameControls stays as it is.
void GameDialogs_LS6::ShowUI() {
  setDrawGui(true);
  setShown(PauseBtn, true);
}

// Pays first, then opens the panel and unlocks once. A balance of 300 becomes 500 on the first
// call, and a second call makes it 700 without touching the panel or the unlock.
void GameDialogs_LS6::Dia_Success() {
  engine::log("misionsucess");
  engine::log("CurrLevelIndex" + std::to_string(GlobalScripts::CurrLevelIndex));

  // The reward comes before the guard: every success report pays, even with a dialog up.
  Coinslevel += 200;
  Settings::setInt("coinscore", Coinslevel);
  setText(Coins, std::to_string(Settings::getInt("coinscore", 0)));
  // Reading the balance back keeps the working copy equal to the store, which the next reward
  // builds on.
  Coinslevel = Settings::getInt("coinscore", 0);
  engine::log("Tottlecoins " + std::to_string(Coinslevel));

  if (diaCalled) return;
  // Set before the panel opens, so a failure reported afterwards cannot put its own panel on top.
  diaCalled = true;
  ClearUI();
  playOnce(lvlComplete);
  setShown(successPanel, true);

  const int level = Settings::getInt("CurrentLevel", 0);
  // Levels outside 1..50 still pay coins and show the panel, but unlock nothing.
  if (level >= 1 && level <= 50) {
    const int levelOpen = Settings::getInt("LevelOpen", 0);
    engine::log("Levels_" + std::to_string(levelOpen));
    // Winning the furthest open level makes the progress so far durable before the unlock.
    if (level == levelOpen) Settings::save();
    unlockNextLevelOfMode();
  }

  setShown(PauseBtn, false);
  // Delays counted in game time stand still from here until a control sets the factor back to 1.
  engine::Time::setTimeScale(0);
}

// Finds the mode being played as the lowest n whose "mode<n>" flag is 1, then compares its current
// position with the stored one. Winning position 4 with 4 stored writes 5; replaying position 2
// leaves the 4.
void GameDialogs_LS6::unlockNextLevelOfMode() {
  int mode = 0;
  for (int n = 1; n <= 8 && mode == 0; ++n)
    if (Settings::getInt("mode" + std::to_string(n), 0) == 1) mode = n;
  // Without a flag there is no position to compare, so no unlock key is written.
  if (mode == 0) return;
  const std::string key = unlockKey(mode);
  const int stored = Settings::getInt(key, 0);
  if (mode == 8)
    engine::log("Mode8 lvl unlock " + std::to_string(ModeWiseLvlSelection::mode8_CurrentLvl) +
                " next is prf variable " + std::to_string(stored));
  // Only winning the mode's highest unlocked level opens the next one.
  if (*ModeWiseLvlSelection::modePosition(mode) == stored) Settings::setInt(key, stored + 1);
}

void GameDialogs_LS6::Dia_Failed() {
  // Silences the main camera's audio ahead of the guard, so it stops even when a result dialog is
  // already up. Btn_Resume is the call that starts it again.
  if (engine::Camera* cam = engine::Camera::main())
    if (auto* source = cam->getComponent<engine::AudioSource>()) source->stop();
  if (diaCalled) return;
  diaCalled = true;
  playOnce(lvlFail);
  setShown(GameControls, false);
  ClearUI();
  setShown(failedPanel, true);
  setShown(PauseBtn, false);
  engine::Time::setTimeScale(0);
}

// Leaves diaCalled alone, so a result dialog can still open after the player resumes.
void GameDialogs_LS6::Dia_Paused() {
  click();
  engine::Time::setTimeScale(0);
  setShown(GameControls, false);
  setShown(pausedPanel, true);
  ClearUI();
}

// Does not change the game speed; GameManager_LS6::OnTapResume sets it to 1 before calling this.
void GameDialogs_LS6::Dia_Resume() {
  click();
  ShowUI();
  setShown(PauseBtn, true);
  // Without GameControls the scene's resume control closes the pause panel itself.
  if (GameControls) setShown(pausedPanel, false);
}

// Shares the panel with Dia_Failed but leaves the camera's audio running.
void GameDialogs_LS6::Dia_TimesUp() {
  stopAllRoutines();
  engine::Time::setTimeScale(0);
  setShown(GameControls, false);
  setShown(PauseBtn, false);
  ClearUI();
  setShown(failedPanel, true);
}

// The game speed is not changed here; GameManager_LS6::closeCAdds sets it to 1 when the break
// ends.
void GameDialogs_LS6::Dia_CommercialBreak() {
  ClearUI();
  setShown(commercialpanel, true);
}

void GameDialogs_LS6::Btn_Next() {
  // n stays the level just played, while the store already holds n + 1; the test for 50 below
  // relies on that.
  const int n = Settings::getInt("CurrentLevel", 0);
  GlobalScripts::CurrLevelIndex += 1;
  Settings::setInt("CurrentLevel", n + 1);
  Settings::save();
  // From a mode's last level Next goes on into the following mode, which is then the mode
  // being played, as its level press would make it: its flag, its position. Otherwise the
  // level would play and unlock as the old mode's (an archery level without its goal, a
  // canyon level opening bottle-range positions past the end).
  const auto [nextMode, nextPosition] = modeOfLevel ? modeOfLevel(n + 1) : std::pair<int, int>{0, 0};
  // If level 11 is position 1 of mode 2 and mode 1 is current, mode 2 becomes current with
  // position 1. If the mode stays the same, or modeOfLevel is unset or returns 0, the current
  // mode's position goes up by one instead.
  if (nextMode != 0 && nextMode != ModeWiseLvlSelection::currentMode) {
    ModeWiseLvlSelection::currentMode = nextMode;
    // Exactly one flag may be 1, because unlockNextLevelOfMode takes the first one it finds.
    for (int m = 1; m <= 8; ++m) Settings::setInt("mode" + std::to_string(m), m == nextMode ? 1 : 0);
    if (int* position = ModeWiseLvlSelection::modePosition(nextMode)) *position = nextPosition;
  } else if (int* position = ModeWiseLvlSelection::modePosition(ModeWiseLvlSelection::currentMode)) {
    *position += 1;
  }
  engine::Scenes().load("GamePlay_LS6");
  engine::log("Next Press");
  click();
  if (n == 50) {
    // The later request wins: after the last level the player lands on the selection screen.
    engine::Scenes().load("Mission_LS6");
    Settings::setInt("CurrentLevel", 50);
    // Saved again so that the store never keeps 51 if the run ends before the next save point.
    Settings::save();
  }
}

// Only the sound and the game speed; the reload is requested by GameManager_LS6::OnTapRestart.
void GameDialogs_LS6::Btn_Restart() {
  click();
  engine::Time::setTimeScale(1);
}

void GameDialogs_LS6::Btn_Main() { click(); }

// Sets the speed to 1 and restarts the main camera's audio, but does not hide the pause panel.
void GameDialogs_LS6::Btn_Resume() {
  engine::log("btn_resue");
  click();
  setShown(PauseBtn, true);
  engine::Time::setTimeScale(1);
  if (engine::GameObject* cam = engine::GameObject::findWithTag("MainCamera"))
    if (auto* source = cam->getComponent<engine::AudioSource>()) source->play();
}

void GameDialogs_LS6::resetLevel() {
  engine::log("Restet");
  engine::Scenes().load("GamePlay_LS6");
  // The load above is only a request, so StartGame runs on the manager registered now and sets the
  // speed to 1.
  if (GameManager_LS6::instance) GameManager_LS6::instance->StartGame();
}

void GameDialogs_LS6::DisplayArcherTargetHitScore(int score) {
  engine::Text* t = archerTargetHitScore.get();
  if (!t) return;
  if (!t->gameObject().activeSelf()) t->gameObject().setActive(true);
  t->text = std::to_string(score);
  // The delayed call is found by its name in methods(), so both strings must change together.
  invoke("DisableArcherTargetHitScore", 1.5f);
}

void GameDialogs_LS6::DisableArcherTargetHitScore() {
  if (engine::Text* t = archerTargetHitScore.get()) t->gameObject().setActive(false);
}

void GameDialogs_LS6::describe(nlohmann::json& out) const {
  out["Coinslevel"] = Coinslevel;
  out["diaCalled"] = diaCalled;
}
