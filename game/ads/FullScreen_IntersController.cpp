/*
 * Shows a full-screen promotion picture in a scene of its own and opens the store when it is
 * clicked. Enabling it checks the configuration, picks a link from the cached list and starts a
 * routine that fetches the picture and hands it to showPicture. The chosen link and its package
 * name stay in members, because the routine and the click handler both need them later.
 */
#include "game/ads/FullScreen_IntersController.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/platform/WebClient.h"
#include "engine/ui/Image.h"
#include "game/ads/AdIDs.h"
#include "game/ads/AdsCommon.h"
#include "game/ads/Adscaller.h"
#include "game/ads/FB_BannerEventHandler.h"
#include "game/ads/PromotionLinks.h"

namespace {

constexpr int kPictureSize = 250;

void closeScene() { engine::Scenes().unload(FullScreen_IntersController::kSceneName); }

}  // namespace

void FullScreen_IntersController::onEnable() {
  ads::guarded([&] { showSteps(); });
}

void FullScreen_IntersController::showSteps() {
  // A blank texture stands in until showPicture replaces it; kPictureSize sets the size of this
  // placeholder only.
  tex = std::make_shared<engine::Texture>(kPictureSize, kPictureSize, "promotion_full");
  if (auto* display = gameObject().getComponent<engine::Image>()) display->setEnabled(false);
  // Any one of the three conditions closes the scene before a link is chosen or a download
  // started.
  if (!AdIDs::checkAdIcon || !AdIDs::is_ParsingDone || AdIDs::Ads_Off) return closeScene();
  // A loaded "admob" rectangle would show through the promotion.
  if (Adscaller* ads = Adscaller::instance.get(); ads && ads->checkisrectangle) ads->hide_admob_mediumrectangle();
  icon_Controller();
}

void FullScreen_IntersController::onUpdate() {
  if (engine::Input::keyReleased(engine::Key::Escape)) on_CloseButton();
}

std::optional<std::string> FullScreen_IntersController::Get_package(std::string_view link,
                                                                    std::string_view separator) {
  return promotion::packageOf(link, separator);
}

std::optional<std::string> FullScreen_IntersController::Get_link(std::string_view link) {
  return promotion::downloadAddress(link);
}

void FullScreen_IntersController::icon_Controller() {
  const auto& list = AdIDs::FullInst_list;
  // With both flags set a random entry is taken, with fullinters_firstload alone it is entry 0.
  // fullinters_iterate alone picks nothing.
  if (AdIDs::fullinters_firstload && AdIDs::fullinters_iterate)
    temp_iconurl = promotion::entry(list, promotion::randomIndex(list));
  else if (AdIDs::fullinters_firstload)
    temp_iconurl = promotion::entry(list, 0);
  else
    return;  // nothing cached yet: the promotion shows no picture
  // A link without a recognisable package gives an empty name, and loading still goes ahead with
  // it.
  temp_addpackage = Get_package(temp_iconurl, ".").value_or("");
  // The routine is started by name, so this text must match the entry in methods().
  startRoutine("LoadSave_Icon_Routine");
}

engine::Routine FullScreen_IntersController::LoadSave_Icon_Routine() {
  promotion::PictureLoad load(temp_addpackage, temp_iconurl, AdIDs::fullinters_linkKey);
  // When there is no download to wait for, the routine goes straight on to finish().
  if (load.download()) co_await load.download();
  if (!load.finish([this](engine::TextureRef p) { showPicture(std::move(p)); })) {
    // The scene stays until it is closed.
    engine::log("icon not find");
    gameObject().setActive(false);
  }
}

void FullScreen_IntersController::on_ClickAdButton() {
  engine::Application::openLink(promotion::storeLink(temp_addpackage));
}

void FullScreen_IntersController::on_CloseButton() {
  // The promotion took the bottom banner away: bring it back unless it is up already.
  if (FB_BannerEventHandler* banner = FB_BannerEventHandler::instance.get(); banner && !banner->is_baner_on)
    banner->load_Banner();
  // The scene is unloaded last, after the banner has been asked for, as the controller has nothing
  // more to do once its scene goes.
  closeScene();
}

void FullScreen_IntersController::showPicture(engine::TextureRef picture) {
  // An empty picture changes nothing, so the placeholder stays in tex.
  if (!picture) return;
  engine::log("Promotion: full-screen picture of " + temp_addpackage);
  // Displayed before the move below, which leaves the parameter empty. Holding the picture in tex
  // keeps it referenced after this call.
  promotion::display(gameObject(), picture);
  tex = std::move(picture);
}

const engine::MethodTable& FullScreen_IntersController::methods() const {
  // Built on the first call and then shared by all instances, so it must not depend on the state
  // of any one object.
  static const auto table =
      engine::MethodTable::of<FullScreen_IntersController>("FullScreen_IntersController", [](auto& t) {
        t.routine("LoadSave_Icon_Routine", &FullScreen_IntersController::LoadSave_Icon_Routine);
        t.call("on_ClickAdButton", &FullScreen_IntersController::on_ClickAdButton);
        t.call("on_CloseButton", &FullScreen_IntersController::on_CloseButton);
      });
  return table;
}
