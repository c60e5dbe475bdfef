#pragma once
// The start-up scene's controller (on an object tagged "Player"): on the first run the
// consent panel waits for the player's agreement; then the maker's image and the game's
// image are shown one after the other, each faded in and out by the picture's animator,
// while the advertisement loader is already active; then the main menu is loaded. A
// second visit in the same run goes straight to the main menu.

#include "engine/core/Component.h"
#include "engine/render/Texture.h"

class StartImagecontroller : public engine::Component {
 public:
  /// Set to 1 the first time the start-up scene wakes in a run.
  static inline int firstcount = 0;

  // [SECTION] Scene fields
  /// The consent panel (agree and privacy-policy buttons); shown when the scene opens.
  engine::Ref<engine::GameObject> PrivacyObj;
  /// The full-screen picture: an image (the maker's at first) and an animator with "fadeout" and "fadein".
  engine::Ref<engine::GameObject> startimage;
  /// The advertisement loader object, shown with the picture.
  engine::Ref<engine::GameObject> AddLoder;
  /// A native-banner holder, shown on request.
  engine::Ref<engine::GameObject> NativeBan;
  /// The game's image, swapped into the picture after the maker's.
  engine::SpriteRef GameImg;

  // [SECTION] Operations
  /// Agree button: stores the consent and starts the pictures with a first delay of 6 s.
  void On_AgreeButton();
  /// Privacy button: opens the privacy-policy link; the panel stays.
  void On_PrivacyButton();
  /// Shows NativeBan (the advertising configuration reader calls it when it is done).
  void On_NativeBanRun();
  /// Delayed calls by name: the end of the maker's image, the game's image, the end of it.
  void companyimagefadein();
  void load_gameimage();
  void gameimagefadein();

  void onWake() override;
  const engine::MethodTable& methods() const override;
  std::string typeName() const override { return "StartImagecontroller"; }

 private:
  /// The picture sequence; the main menu comes `firstDelay` + 14 s later.
  void runSequence(float firstDelay);
  void trigger(const char* name);
};
