#pragma once
// The full-screen promotion, in the scene "FullScrenInstertitial" that the mediation loads
// on top of the current scene when no network has an interstitial ready: one cached
// full-screen picture of a promoted app, a store button and a close button (the back key
// closes it too). The picture goes through the Image on the same object.

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/render/Texture.h"

class FullScreen_IntersController : public engine::Component {
 public:
  /// The scene this controller lives in, unloaded when it closes.
  static constexpr std::string_view kSceneName = "FullScrenInstertitial";

  std::string temp_addpackage, temp_iconurl;
  engine::TextureRef tex;

  void onEnable() override;
  void onUpdate() override;

  static std::optional<std::string> Get_package(std::string_view link, std::string_view separator);
  static std::optional<std::string> Get_link(std::string_view link);

  /// Picks the picture (random once the whole list is cached, else the first) and loads it.
  void icon_Controller();
  engine::Routine LoadSave_Icon_Routine();
  /// The store button: opens the promoted app's store page; the promotion stays open.
  void on_ClickAdButton();
  /// The close button and the back key: brings the bottom banner back and closes the promotion.
  void on_CloseButton();

  const engine::MethodTable& methods() const override;
  std::string typeName() const override { return "FullScreen_IntersController"; }

 private:
  void showSteps();
  void showPicture(engine::TextureRef picture);
};
