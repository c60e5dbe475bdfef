/*
 * Runs a panel's "fb" rectangle from opening to closing. Opening shows the icon and starts a load;
 * success swaps the icon for the rectangle, while failure moves to the next placement id and
 * finally to the "admob" rectangle. Closing or destruction disposes the view and restores the
 * bottom banner.
 */
#include "game/ads/Ads_BanNativeAds.h"

#include "engine/core/Log.h"
#include "engine/input/Screen.h"
#include "game/ads/AdIDs.h"
#include "game/ads/AdsCommon.h"
#include "game/ads/AdsFBNativeADs.h"
#include "game/ads/FB_BannerEventHandler.h"

std::string Ads_BanNativeAds::get_fbid() const {
  return ads::fallbackId(firstIDcheck, secondIDcheck, AdIDs::FB_BannerRecId, AdIDs::FB_2BannerRecId,
                         AdIDs::FB_3BannerRecId);
}

void Ads_BanNativeAds::onEnable() {
  ads::guarded([&] {
    if (AdIDs::Ads_Off) return;
    ads::setShown(Adicon, true);
    if (AdIDs::Check_FB) LoadBanner();
    else AdsFBNativeADs::showAdmobRectangle(Adicon);
  });
}

void Ads_BanNativeAds::LoadBanner() {
  // Each attempt needs a fresh view, because the placement id is fixed when the view is
  // constructed.
  if (adView) {
    adView->dispose();
    adView.reset();
  }
  engine::log("print" + AdIDs::FB_BannerRecId);
  const std::string id = get_fbid();
  // An empty id counts as a failed load, so a blank first id leads straight to the second.
  if (id.empty()) {
    engine::log("BanMedium fb failed to load with error: " + std::string(ads::kEmptyPlacementId));
    on_fail();
    return;
  }
  adView = std::make_shared<sdk::fb::AdView>(id, sdk::fb::AdSize::RECTANGLE_HEIGHT_250);
  adView->registerWith(gameObject());
  // The callbacks hold a Ref instead of a bare pointer, since a load can report after this
  // component is gone.
  const engine::Ref<Ads_BanNativeAds> self(this);
  adView->onLoaded = [self] {
    Ads_BanNativeAds* p = self.get();
    if (!p) return;
    ads::setShown(p->Adicon, false);
    // Success rewinds the fallback, so the next opening starts from the first id again.
    p->firstIDcheck = p->secondIDcheck = false;
    if (FB_BannerEventHandler* fb = FB_BannerEventHandler::instance.get(); fb && fb->is_baner_on) fb->ondestroy_Banner();
    // A square screen counts as landscape: 1280 by 720 and 800 by 800 both give Landscape, 720 by
    // 1280 gives Portrait.
    p->currentScreenOrientation = engine::Screen::width() >= engine::Screen::height() ? ScreenOrientation::Landscape
                                                                                       : ScreenOrientation::Portrait;
    if (p->adView) p->adView->show(sdk::adsim::Position::TopLeft);
  };
  adView->onFailedToLoad = [self](const std::string& error) {
    Ads_BanNativeAds* p = self.get();
    if (!p) return;
    engine::log("BanMedium fb failed to load with error: " + error);
    p->on_fail();
  };
  adView->load();
}

void Ads_BanNativeAds::on_fail() {
  // The flags stay set after the third failure, so a later opening tries only the third id until a
  // load succeeds.
  if (ads::nextFallback(firstIDcheck, secondIDcheck)) LoadBanner();
  else AdsFBNativeADs::showAdmobRectangle(Adicon);
}

void Ads_BanNativeAds::leave() {
  if (adView) {
    adView->dispose();
    adView.reset();
  }
  AdsFBNativeADs::restoreBanners();
}

void Ads_BanNativeAds::onDisable() {
  ads::setShown(Adicon, false);
  leave();
}

void Ads_BanNativeAds::onDestroy() { leave(); }
