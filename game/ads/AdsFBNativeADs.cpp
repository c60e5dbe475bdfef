/*
 * Swaps a panel between the "admob" rectangle and its promotion icon, using the ad caller's
 * checkisrectangle to choose. The two static methods hold no panel state, so the "fb" rectangle
 * component calls them too.
 */
#include "game/ads/AdsFBNativeADs.h"

#include "game/ads/AdIDs.h"
#include "game/ads/Adscaller.h"
#include "game/ads/AdsCommon.h"
#include "game/ads/FB_BannerEventHandler.h"

void AdsFBNativeADs::showAdmobRectangle(const engine::Ref<engine::GameObject>& adicon) {
  Adscaller* a = Adscaller::instance.get();
  if (a && a->checkisrectangle) {
    ads::setShown(adicon, false);
    a->show_admob_mediumrectangle();
    if (a->checkisbanner) a->hide_admob_smartbanner();
    return;
  }
  // The requested rectangle is hidden on loading, so the icon stays for this opening of the panel.
  if (a) a->request_admob_mediumrectangle();
  ads::setShown(adicon, true);
}

void AdsFBNativeADs::restoreBanners() {
  if (Adscaller* a = Adscaller::instance.get(); a && a->checkisrectangle) a->hide_admob_mediumrectangle();
  // The is_baner_on test avoids loading a second banner over one already up.
  if (FB_BannerEventHandler* fb = FB_BannerEventHandler::instance.get(); fb && !fb->is_baner_on) fb->load_Banner();
}

void AdsFBNativeADs::onEnable() {
  ads::guarded([&] {
    if (AdIDs::Ads_Off) return;
    showAdmobRectangle(Adicon);
  });
}

void AdsFBNativeADs::onDisable() {
  ads::setShown(Adicon, false);
  restoreBanners();
}

void AdsFBNativeADs::onDestroy() {
  if (Adscaller* a = Adscaller::instance.get(); a && a->checkisrectangle) a->hide_admob_mediumrectangle();
}
