#pragma once
// The state holder of one attempt at a level: holds the game frozen behind the Play
// control, routes success and failure (each after a delay) to the result dialogs, serves
// the pause, resume, restart, main-menu and next controls, closes the commercial-break
// panel and keeps the rating prompt's counters. The game-speed factor is the pause.

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

class GameManager_LS6 : public engine::Component {
 public:
  /// The scene's controller, set when it wakes, cleared when it is destroyed.
  static engine::Ref<GameManager_LS6> instance;

  // [SECTION] Set in the scene
  /// The Play control shown while the level waits to start (it hides itself when pressed).
  engine::Ref<engine::GameObject> PlayButton;
  engine::Ref<engine::GameObject> AttemptImage;
  /// The commercial-break panel.
  engine::Ref<engine::GameObject> CAdd;
  /// While it is active, closing the commercial panel brings the on-screen controls back.
  engine::Ref<engine::GameObject> obj1;
  /// The success panel's continue control.
  engine::Ref<engine::GameObject> ContinueBtn;
  engine::AudioClipRef buttonSound;

  // [SECTION] Run time
  /// Set by the first restart press; later presses are ignored.
  bool restart = false;
  /// Completed ShowAltAdds calls in this scene instance.
  int addcall = 0;

  /// Starts play (the Play control).
  void StartGame();
  /// Freezes the game and offers Play (one frame after start).
  void StratGameAfterIntro();
  /// Game speed 1, gameplay controls on.
  void StartTheGamePlay();
  /// Success dialog after 1 s of game time.
  void OnSuccessAfter();
  /// As OnSuccessAfter(), optionally without the continue control; also hides the on-screen controls.
  void OnSuccessAfter(bool NoNext);
  /// Shows the success dialog.
  void OnSuccess();
  /// Failure dialog after `time` seconds of game time.
  void OnFailAfter(float time);
  /// Shows the failure dialog (repeated calls show it once).
  void OnFail();
  void OnTapPause();
  void OnTapResume();
  /// Reloads the level; repeated presses load it once.
  void OnTapRestart();
  void OnTapMain();
  void OnTapNext();
  /// Closes the commercial panel and resumes.
  void closeCAdds();
  void HideAttempts();
  /// Schedules, 5 s later, the rating hook or the ShowAltAdds counter.
  void ShowAltAddsAfter();
  /// addcall += 1.
  void ShowAltAdds();
  /// A hook for the rating prompt; does nothing.
  void OnSuccessRate();
  /// Remembers that the player rated ("Rated" = 1).
  void OnRated();
  /// Counts a postponement of the rating prompt ("RateSeen" + 1).
  void OnLater();

  void onWake() override;
  void onStart() override;
  void onDestroy() override;
  const engine::MethodTable& methods() const override;
  std::string typeName() const override { return "GameManager_LS6"; }
  void describe(nlohmann::json& out) const override;

 private:
  engine::Routine startAfterFirstFrame();
};
