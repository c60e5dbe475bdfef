#pragma once
// The promotion icon widget: each time it is shown it displays one cached icon of the
// cross-promotion list and, with its rotation on, swaps to another random icon about every
// 3.5 s of real time whenever the next one is ready in the cache. Its icon button opens the
// promoted app's store page; its close button hides it for 10 s of game time. The picture
// goes through the Image on the same object, which stays off until an icon is ready.

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/render/Texture.h"

namespace engine {
class GameObject;
}

class AdIcon_Shower : public engine::Component {
 public:
  // [SECTION] The icon on display and the one prepared for the next rotation step
  std::string temp_addpackage, temp_iconurl;
  std::string tempChild_addpackage, tempChild_iconurl;
  /// Set in the scene: showing the widget starts the rotation with the first icon.
  bool AdiconSwitch = true;
  engine::Ref<engine::GameObject> adiconchild;
  bool is_childimage = false;
  /// Rotation checks in a row that found the next icon not ready (kept between showings).
  int loopturn = 0;
  engine::TextureRef tex;

  void onEnable() override;

  static std::optional<std::string> Get_package(std::string_view link, std::string_view separator);
  static std::optional<std::string> Get_link(std::string_view link);

  /// Picks the icon to show (random once the whole list is cached, else the first) and loads it.
  void icon_Controller();
  void loadicons();
  /// The rotation check: moves on when the next icon is ready, or after three checks that found it not.
  void switch_IconController();
  /// Draws the next icon (a different link when it can) and prepares it.
  void loadnextimage();
  engine::Routine LoadSave_Icon_Routine();
  engine::Routine ChildObj_LoadSave_Icon_Routine();
  engine::Routine CallManageRoutine();
  /// The icon button: opens the store page of the icon on display.
  void on_Icon_Click();
  /// The close button: hides the widget for 10 s of game time.
  void OnCrossbtn();
  /// Shows the widget again after OnCrossbtn.
  void On_nowObject();

  const engine::MethodTable& methods() const override;
  std::string typeName() const override { return "AdIcon_Shower"; }

 private:
  void showPicture(engine::TextureRef picture);
  void showSteps();
  void hide();
};
