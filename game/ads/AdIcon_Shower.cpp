/*
 * Shows the icon of a promoted app and, when the object has a child, rotates through the list. The
 * temp_ fields hold the entry on display and the tempChild_ fields the candidate for the next
 * turn. ChildObj_LoadSave_Icon_Routine loads the candidate, CallManageRoutine later copies it to
 * the display fields and loads it there, and switch_IconController then draws another candidate.
 * The loader's flags in AdIDs decide which entries may be used.
 */
#include "game/ads/AdIcon_Shower.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/WebClient.h"
#include "engine/ui/Image.h"
#include "game/ads/AdIDs.h"
#include "game/ads/AdsCommon.h"
#include "game/ads/PromotionLinks.h"

namespace {

constexpr int kIconSize = 250;

}  // namespace

void AdIcon_Shower::onEnable() {
  bool shown = false;
  ads::guarded([&] {
    showSteps();
    // Reached only when showSteps returns, so steps cut short by an exception leave the icon
    // hidden instead of half set up.
    shown = true;
  });
  if (!shown) hide();
}

void AdIcon_Shower::showSteps() {
  tex = std::make_shared<engine::Texture>(kIconSize, kIconSize, "promotion_icon");
  auto* display = gameObject().getComponent<engine::Image>();
  // Keeps the image from drawing before a picture has been loaded.
  if (display) display->setEnabled(false);
  if (AdIDs::Ads_Off) return hide();
  if (!AdIDs::Check_AB) {
    // With Check_AB off there is no rotation: an object with a "cross" child is hidden, others go
    // on with a single icon.
    AdiconSwitch = false;
    if (transform().find("cross")) return hide();
  }
  if (AdIDs::is_ParsingDone && AdIDs::checkAdIcon && !AdIDs::Iconlist.empty()) {
    icon_Controller();
    switch_IconController();
  } else {
    hide();
  }
}

std::optional<std::string> AdIcon_Shower::Get_package(std::string_view link, std::string_view separator) {
  return promotion::packageOf(link, separator);
}

std::optional<std::string> AdIcon_Shower::Get_link(std::string_view link) { return promotion::downloadAddress(link); }

void AdIcon_Shower::icon_Controller() {
  if (AdiconSwitch) {
    // Rotation needs a first child; without one the object falls back to a single picture.
    if (engine::Transform* first = transform().child(0))
      adiconchild = engine::Ref<engine::GameObject>(&first->gameObject());
    else
      AdiconSwitch = false;
  }
  if (!AdIDs::icon_firstload) return;  // nothing cached yet: no picture
  const auto& list = AdIDs::Iconlist;
  // icon_firstload is set when entry 0 is cached, so that entry is used until icon_iterate reports
  // that the loader has reached the end of the list. From then on the entry is random.
  temp_iconurl = promotion::entry(list, AdIDs::icon_iterate ? promotion::randomIndex(list) : 0);
  temp_addpackage = Get_package(temp_iconurl, ".").value_or("");
  loadicons();
}

void AdIcon_Shower::loadicons() {
  if (AdiconSwitch) {
    // In the first round the candidate is the displayed entry itself; loadnextimage picks others
    // later.
    tempChild_addpackage = temp_addpackage;
    tempChild_iconurl = temp_iconurl;
    startRoutine("LoadSave_Icon_Routine");
    startRoutine("ChildObj_LoadSave_Icon_Routine");
    startRoutine("CallManageRoutine");
  } else {
    startRoutine("LoadSave_Icon_Routine");
  }
}

engine::Routine AdIcon_Shower::LoadSave_Icon_Routine() {
  promotion::PictureLoad load(temp_addpackage, temp_iconurl, AdIDs::icon_linkKey);
  if (load.download()) co_await load.download();
  if (!load.finish([this](engine::TextureRef p) { showPicture(std::move(p)); })) {
    engine::log("icon not find");
    hide();
  }
}

engine::Routine AdIcon_Shower::ChildObj_LoadSave_Icon_Routine() {
  promotion::PictureLoad load(tempChild_addpackage, tempChild_iconurl, AdIDs::icon_linkKey);
  if (load.download()) co_await load.download();
  // Without a callback nothing is shown here; the result only records whether the candidate can
  // take over.
  is_childimage = load.finish({});
  if (!is_childimage) {
    engine::log("icon not find");
    if (engine::GameObject* child = adiconchild.get()) child->setActive(false);
  }
}

engine::Routine AdIcon_Shower::CallManageRoutine() {
  // Real time: the rotation goes on while the game is paused behind a panel.
  co_await engine::WaitForSecondsRealtime{2.5f};
  if (is_childimage) {
    // Both fields move together, because on_Icon_Click builds its store link from temp_addpackage.
    temp_addpackage = tempChild_addpackage;
    temp_iconurl = tempChild_iconurl;
    startRoutine("LoadSave_Icon_Routine");
  }
  // With this second wait a round takes 2.5 + 1 = 3.5 seconds.
  co_await engine::WaitForSecondsRealtime{1.0f};
  switch_IconController();
}

// A loaded candidate resets loopturn and brings on the next draw. Without one, loopturn goes from
// 0 to 1 to 2 over two calls, and the third call starts afresh.
void AdIcon_Shower::switch_IconController() {
  if (is_childimage) {
    loopturn = 0;
    loadnextimage();
  } else if (loopturn >= 2) {
    stopAllRoutines();
    loopturn = 0;
    loadnextimage();
  } else {
    ++loopturn;
  }
}

void AdIcon_Shower::loadnextimage() {
  is_childimage = false;
  const std::string before = tempChild_iconurl;
  // Tries up to five draws to avoid repeating the last candidate. The limit matters for a list
  // with one entry, where no draw can differ.
  for (int draw = 0; draw < 5; ++draw) {
    tempChild_iconurl = promotion::entry(AdIDs::Iconlist, promotion::randomIndex(AdIDs::Iconlist));
    if (tempChild_iconurl != before) break;
  }
  tempChild_addpackage = Get_package(tempChild_iconurl, ".").value_or("");
  startRoutine("ChildObj_LoadSave_Icon_Routine");
  startRoutine("CallManageRoutine");
}

void AdIcon_Shower::on_Icon_Click() { engine::Application::openLink(promotion::storeLink(temp_addpackage)); }

// Hides the icon and brings it back after 10 seconds. The guard keeps a click on an already hidden
// icon from scheduling another return.
void AdIcon_Shower::OnCrossbtn() {
  if (!gameObject().activeInHierarchy()) return;
  hide();
  invoke("On_nowObject", 10.0f);
}

void AdIcon_Shower::On_nowObject() { gameObject().setActive(true); }

void AdIcon_Shower::showPicture(engine::TextureRef picture) {
  // tex changes only when the picture could be displayed, so a failure keeps the earlier texture.
  if (promotion::display(gameObject(), picture)) tex = std::move(picture);
}

void AdIcon_Shower::hide() { gameObject().setActive(false); }

// Routines and the delayed call are started by name, so renaming an entry means changing the
// strings above and any scene binding that uses it.
const engine::MethodTable& AdIcon_Shower::methods() const {
  static const auto table = engine::MethodTable::of<AdIcon_Shower>("AdIcon_Shower", [](auto& t) {
    t.routine("LoadSave_Icon_Routine", &AdIcon_Shower::LoadSave_Icon_Routine);
    t.routine("ChildObj_LoadSave_Icon_Routine", &AdIcon_Shower::ChildObj_LoadSave_Icon_Routine);
    t.routine("CallManageRoutine", &AdIcon_Shower::CallManageRoutine);
    t.call("on_Icon_Click", &AdIcon_Shower::on_Icon_Click);
    t.call("OnCrossbtn", &AdIcon_Shower::OnCrossbtn);
    t.call("On_nowObject", &AdIcon_Shower::On_nowObject);
    t.call("icon_Controller", &AdIcon_Shower::icon_Controller);
  });
  return table;
}
