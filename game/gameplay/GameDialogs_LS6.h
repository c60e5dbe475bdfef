#pragma once
// The panels and on-screen controls of the gameplay scene and what a level's end brings:
// the success dialog with its coin reward and the unlock of the mode's next level, the
// failure dialog, the pause panel, a time-up variant of the failure panel and a
// commercial-break panel. It also sets up the coin text, the gun's finish and the archery
// counters at start, and moves the player on to the next level.

#include <functional>
#include <utility>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "engine/ui/Text.h"

class GameDialogs_LS6 : public engine::Component {
 public:
  /// The scene's dialogs, set when it wakes, cleared when it is destroyed.
  static engine::Ref<GameDialogs_LS6> instance;
  /// The mode that holds a global level and the level's 1-based position in it ({0, 0} when
  /// none does); the gameplay scene sets it from the level data. Next reads it to go on into
  /// the following mode from a mode's last level.
  static inline std::function<std::pair<int, int>(int level)> modeOfLevel;

  // [SECTION] Set in the scene
  engine::Ref<engine::GameObject> successPanel;
  engine::Ref<engine::GameObject> failedPanel;
  engine::Ref<engine::GameObject> pausedPanel;
  engine::Ref<engine::GameObject> commercialpanel;
  engine::Ref<engine::GameObject> PauseBtn;
  /// Optional gameplay controls hidden while a panel is up.
  engine::Ref<engine::GameObject> GameControls;
  engine::Ref<engine::GameObject> mobileControls;
  /// The gameplay overlay shown while play runs.
  engine::Ref<engine::GameObject> RccCanvas;
  engine::AudioClipRef lvlComplete;
  engine::AudioClipRef lvlFail;
  engine::AudioClipRef buttonSound;
  /// The coin balance shown in the scene.
  engine::Ref<engine::Text> Coins;
  /// The material of the player's gun; its main texture takes the chosen finish.
  engine::MaterialRef Gun22;
  engine::TextureRef Gun1;
  engine::TextureRef Gun2;
  engine::TextureRef Gun3;
  /// The archery hit counter, shown only in the archery mode.
  engine::Ref<engine::GameObject> archerTargetCountObj;
  engine::Ref<engine::Text> archerTargetCountText;
  engine::Ref<engine::Text> archerTargetTotalText;
  /// The points of the last archery hit, shown for 1.5 s.
  engine::Ref<engine::Text> archerTargetHitScore;

  // [SECTION] Run time
  /// Working copy of the coin balance.
  int Coinslevel = 0;
  /// True once a success or failure dialog has been shown in this attempt.
  bool diaCalled = false;

  /// Reward, unlock and the success panel (coins are added on every call).
  void Dia_Success();
  /// The failure panel, once per attempt.
  void Dia_Failed();
  void Dia_Paused();
  void Dia_Resume();
  /// The time-up failure panel (no sound, leaves diaCalled alone).
  void Dia_TimesUp();
  void Dia_CommercialBreak();
  /// Hides the gameplay controls and the crosshair.
  void ClearUI();
  /// Shows the pause control and the crosshair again.
  void ShowUI();
  /// Advances to the next level (after level 50: back to the selection screen).
  void Btn_Next();
  void Btn_Restart();
  void Btn_Main();
  void Btn_Resume();
  /// Reloads the gameplay scene.
  void resetLevel();
  /// Shows an archery hit's points for 1.5 s.
  void DisplayArcherTargetHitScore(int score);
  void DisableArcherTargetHitScore();

  void onWake() override;
  void onStart() override;
  void onDestroy() override;
  const engine::MethodTable& methods() const override;
  std::string typeName() const override { return "GameDialogs_LS6"; }
  void describe(nlohmann::json& out) const override;

 private:
  void click();
  void playOnce(const engine::AudioClipRef& clip);
  void unlockNextLevelOfMode();
};
