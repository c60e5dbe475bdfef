/*
 * Turns control presses and reported results into calls on the registered GameDialogs_LS6, with a
 * game speed factor of 0 while the level waits or is paused and 1 while it plays. One frame after
 * start the level is frozen behind the Play control, and StartGame releases it. Results are
 * scheduled by method name, so their delays run in game time and the names must be in methods().
 * Dialogs may be missing: their calls are then skipped, while speed changes and scene loads still
 * happen.
 */
#include "game/gameplay/GameManager_LS6.h"

#include <nlohmann/json.hpp>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Settings.h"
#include "game/gameplay/GameDialogs_LS6.h"
#include "game/gameplay/ShootingHooks.h"

engine::Ref<GameManager_LS6> GameManager_LS6::instance;

namespace {

void setShown(const engine::Ref<engine::GameObject>& r, bool on) {
  if (engine::GameObject* go = r.get()) go->setActive(on);
}

// Looked up again for each use because the reference empties when the dialogs are destroyed;
// callers must check for null.
GameDialogs_LS6* dialogs() { return GameDialogs_LS6::instance.get(); }

}  // namespace

const engine::MethodTable& GameManager_LS6::methods() const {
  static const auto table = engine::MethodTable::of<GameManager_LS6>("GameManager_LS6", [](auto& t) {
    t.call("StartGame", &GameManager_LS6::StartGame);
    t.call("StratGameAfterIntro", &GameManager_LS6::StratGameAfterIntro);
    t.call("StartTheGamePlay", &GameManager_LS6::StartTheGamePlay);
    // OnSuccessAfter is overloaded, so the cast picks the form without arguments.
    t.call("OnSuccessAfter", static_cast<void (GameManager_LS6::*)()>(&GameManager_LS6::OnSuccessAfter));
    t.call("OnSuccess", &GameManager_LS6::OnSuccess);
    t.call("OnFailAfter", &GameManager_LS6::OnFailAfter);
    t.call("OnFail", &GameManager_LS6::OnFail);
    t.call("OnTapPause", &GameManager_LS6::OnTapPause);
    t.call("OnTapResume", &GameManager_LS6::OnTapResume);
    t.call("OnTapRestart", &GameManager_LS6::OnTapRestart);
    t.call("OnTapMain", &GameManager_LS6::OnTapMain);
    t.call("OnTapNext", &GameManager_LS6::OnTapNext);
    t.call("closeCAdds", &GameManager_LS6::closeCAdds);
    t.call("HideAttempts", &GameManager_LS6::HideAttempts);
    t.call("ShowAltAddsAfter", &GameManager_LS6::ShowAltAddsAfter);
    t.call("ShowAltAdds", &GameManager_LS6::ShowAltAdds);
    t.call("OnSuccessRate", &GameManager_LS6::OnSuccessRate);
    t.call("OnRated", &GameManager_LS6::OnRated);
    t.call("OnLater", &GameManager_LS6::OnLater);
  });
  return table;
}

void GameManager_LS6::onWake() {
  // Reopens the restart guard for the reloaded scene.
  restart = false;
  addcall = 0;
  instance = this;
}

void GameManager_LS6::onDestroy() {
  // A manager that woke later keeps its registration when this one is destroyed.
  if (instance.get() == this) instance.reset();
}

// The freeze sits in a routine, so onStart returns before the Play control appears and the speed
// drops to 0.
void GameManager_LS6::onStart() { startRoutine(startAfterFirstFrame()); }

engine::Routine GameManager_LS6::startAfterFirstFrame() {
  co_await engine::WaitForSeconds{0.0f};  // resumes on the next frame
  engine::log("dgdghdfsuigy");
  StratGameAfterIntro();
  engine::log("dgdghdfsuigy");
}

void GameManager_LS6::StratGameAfterIntro() {
  if (GameDialogs_LS6* d = dialogs()) setShown(d->RccCanvas, false);
  setShown(PlayButton, true);
  if (GameDialogs_LS6* d = dialogs()) setShown(d->PauseBtn, true);
  engine::Time::setTimeScale(0);
}

// Also called by GameDialogs_LS6::resetLevel. The sound hooks are optional and are skipped when
// unset.
void GameManager_LS6::StartGame() {
  if (auto* source = getComponent<engine::AudioSource>(); source && buttonSound) source->playOneShot(buttonSound);
  if (ShootingHooks::applySoundClipOnPlayer) ShootingHooks::applySoundClipOnPlayer();
  if (ShootingHooks::playWindSound) ShootingHooks::playWindSound();
  StartTheGamePlay();
  // Brings back the overlay that StratGameAfterIntro hid.
  if (GameDialogs_LS6* d = dialogs()) setShown(d->RccCanvas, true);
}

void GameManager_LS6::StartTheGamePlay() {
  engine::Time::setTimeScale(1);
  if (GameDialogs_LS6* d = dialogs()) d->ShowUI();
}

void GameManager_LS6::OnSuccessAfter() {
  // Hidden at once, so the on-screen pause control is gone during the second before the dialog.
  if (GameDialogs_LS6* d = dialogs()) setShown(d->PauseBtn, false);
  invoke("OnSuccess", 1.0f);
}

void GameManager_LS6::OnSuccessAfter(bool NoNext) {
  // With false the continue control is left as it is, not switched on.
  if (NoNext) setShown(ContinueBtn, false);
  if (GameDialogs_LS6* d = dialogs()) {
    setShown(d->mobileControls, false);
    setShown(d->PauseBtn, false);
  }
  invoke("OnSuccess", 1.0f);
}

void GameManager_LS6::OnSuccess() {
  if (GameDialogs_LS6* d = dialogs()) d->Dia_Success();
}

// A pause holds the countdown: with 2 s asked for and a pause after 0.5 s, 1.5 s remain on
// resuming.
void GameManager_LS6::OnFailAfter(float time) { invoke("OnFail", time); }

void GameManager_LS6::OnFail() {
  if (GameDialogs_LS6* d = dialogs()) d->Dia_Failed();
}

// Reached from the pause control and from the P key in GameUI. The freeze is set here as well as
// in Dia_Paused, so it works without dialogs.
void GameManager_LS6::OnTapPause() {
  if (GameDialogs_LS6* d = dialogs()) d->ClearUI();
  engine::Time::setTimeScale(0);
  if (GameDialogs_LS6* d = dialogs()) d->Dia_Paused();
}

void GameManager_LS6::OnTapResume() {
  // Dia_Resume restores the controls but not the speed, so it has to be set here.
  engine::Time::setTimeScale(1);
  if (GameDialogs_LS6* d = dialogs()) d->Dia_Resume();
}

void GameManager_LS6::OnTapRestart() {
  // The load runs in the background while this scene goes on, so more presses can arrive before
  // the new one wakes.
  if (restart) return;
  restart = true;
  engine::Time::setTimeScale(1);
  if (GameDialogs_LS6* d = dialogs()) d->Btn_Restart();
  // The new scene rebuilds the level; the run's class-wide values keep the same level.
  engine::Scenes().loadInBackground(engine::Scenes().activeName());
}

void GameManager_LS6::OnTapMain() {
  // Btn_Main only plays the click; the scene change is the load below.
  if (GameDialogs_LS6* d = dialogs()) d->Btn_Main();
  engine::Scenes().load("MainMenu_LS6");
}

void GameManager_LS6::OnTapNext() {
  if (GameDialogs_LS6* d = dialogs()) d->Btn_Next();
  // Lifts the freeze set by Dia_Success; the next level freezes again behind its own Play control.
  engine::Time::setTimeScale(1);
}

void GameManager_LS6::closeCAdds() {
  GameDialogs_LS6* d = dialogs();
  engine::GameObject* marker = obj1.get();
  // activeInHierarchy also counts the parents, so a marker under a hidden parent leaves the
  // on-screen controls off.
  if (d && marker && marker->activeInHierarchy()) setShown(d->mobileControls, true);
  setShown(CAdd, false);
  if (d) setShown(d->PauseBtn, true);
  engine::Time::setTimeScale(1);
}

void GameManager_LS6::HideAttempts() { setShown(AttemptImage, false); }

void GameManager_LS6::ShowAltAddsAfter() {
  if (GameDialogs_LS6* d = dialogs()) {
    setShown(d->mobileControls, false);
    setShown(d->PauseBtn, false);
  }
  const int rateSeen = engine::Settings::getInt("RateSeen", 0);
  const int rated = engine::Settings::getInt("Rated", 0);
  // The hook is chosen at a count of 2 or 5 while RateSeen is 0 or 1 and Rated is not 1; the two
  // branches differ only in the log line. A count of 3 goes to ShowAltAdds, which makes it 4.
  if (addcall == 2 && rateSeen < 2 && rated != 1) {
    engine::log("rateShow");
    invoke("OnSuccessRate", 5.0f);
  } else if (addcall == 5 && rateSeen <= 1 && rated != 1) {
    invoke("OnSuccessRate", 5.0f);
  } else {
    invoke("ShowAltAdds", 5.0f);
  }
}

void GameManager_LS6::ShowAltAdds() { addcall += 1; }

void GameManager_LS6::OnSuccessRate() {}

// From now on ShowAltAddsAfter takes neither rating branch.
void GameManager_LS6::OnRated() { engine::Settings::setInt("Rated", 1); }

// The second postponement brings RateSeen to 2, which ends the rating branches too.
void GameManager_LS6::OnLater() { engine::Settings::setInt("RateSeen", engine::Settings::getInt("RateSeen", 0) + 1); }

void GameManager_LS6::describe(nlohmann::json& out) const {
  out["restart"] = restart;
  out["addcall"] = addcall;
}
