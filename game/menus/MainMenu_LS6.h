#pragma once
// The main menu: play (on to the selection scene, reported to analytics), continue, rate,
// more games, privacy policy, and exit through a confirmation dialog. Most buttons click
// through the menu object's own audio source.

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

class MainMenu_LS6 : public engine::Component {
 public:
  // [SECTION] Scene fields
  engine::Ref<engine::GameObject> dialogexit;
  engine::Ref<engine::GameObject> play;
  engine::Ref<engine::GameObject> feedback;
  engine::Ref<engine::GameObject> exitbt;
  /// The rest of the menu, behind the buttons.
  engine::Ref<engine::GameObject> mainmenu;
  engine::AudioClipRef buttonSound;

  // [SECTION] Operations bound to the menu's buttons
  /// The next build index (the selection scene), and the analytics level-start event.
  void Play();
  void Continue();
  /// Opens the store page of the game.
  void FeedBack();
  /// Opens the maker's page of other games.
  void moreapps();
  /// Opens the privacy policy (no click).
  void PrivacyPolicy();
  /// Opens the exit confirmation.
  void Exit();
  /// Confirms: quits the application.
  void ButtonYes();
  /// Cancels: the menu again.
  void ButtonNo();

  const engine::MethodTable& methods() const override;
  std::string typeName() const override { return "MainMenu_LS6"; }

 private:
  void click();
  void showMenu(bool on);
};
