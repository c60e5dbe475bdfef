/*
 * Runs the bottom banner and hands over to the "admob" one when it can't be had. load_Banner and
 * on_failbanner call each other, moving on one placement id per failure, until a view loads or
 * nextFallback returns false. The checking flag gates this loop and has to be true before
 * on_failbanner is called, or the next load_Banner returns at once.
 */
#include "game/ads/FB_BannerEventHandler.h"

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/ads/AdIDs.h"
#include "game/ads/Adscaller.h"
#include "game/ads/AdsCommon.h"

void FB_BannerEventHandler::onWake() {
  instance = engine::Ref<FB_BannerEventHandler>(this);
  engine::keepAcrossScenes(&gameObject().transform().root().gameObject());
}

void FB_BannerEventHandler::onStart() {
  if (AdIDs::Ads_Off) return;
  is_baner_on = false;
  // The flag starts out false, so load_Banner does nothing before this point, nor at all if ads
  // were off at start.
  checking = true;
}

void FB_BannerEventHandler::onDestroy() {
  if (adView) adView->dispose();
  adView.reset();
  if (instance.get() == this) instance.reset();
}

std::string FB_BannerEventHandler::get_fbid() const {
  return ads::fallbackId(firstIDcheck, secondIDcheck, AdIDs::FB_BannerId, AdIDs::FB_2BannerId, AdIDs::FB_3BannerId);
}

void FB_BannerEventHandler::load_Banner() {
  if (!checking) return;
  // The first id is tested on every pass, so while it is empty a filled second or third id is not
  // tried either; the steps run through to the "admob" banner.
  if (AdIDs::FB_BannerId.empty() || !AdIDs::Check_FB || AdIDs::Ads_Off) {
    checking = true;
    on_failbanner();
    return;
  }
  if (adView) {
    // Replacing an existing view closes the gate: further calls are ignored until a failure or
    // ondestroy_Banner opens it again.
    checking = false;
    adView->dispose();
    adView.reset();
  }
  const std::string id = get_fbid();
  if (id.empty()) {
    is_baner_on = false;
    checking = true;
    on_failbanner();
    return;
  }
  adView = std::make_shared<sdk::fb::AdView>(id, sdk::fb::AdSize::BANNER_HEIGHT_50);
  adView->registerWith(gameObject());
  const engine::Ref<FB_BannerEventHandler> self(this);
  adView->onLoaded = [self] {
    FB_BannerEventHandler* h = self.get();
    if (!h) return;
    engine::log("Ad viewbaner loaded.");
    h->firstIDcheck = h->secondIDcheck = false;
    h->is_baner_on = true;
    // The "admob" banner is hidden before this one is shown, so the two don't overlap in time.
    if (Adscaller* a = Adscaller::instance.get()) a->hide_admob_smartbanner();
    if (h->adView) h->adView->show(sdk::adsim::Position::Bottom);
  };
  adView->onFailedToLoad = [self](const std::string& error) {
    FB_BannerEventHandler* h = self.get();
    if (!h) return;
    h->is_baner_on = false;
    // Reopens the gate that replacing a view may have closed, so the next id can be loaded.
    h->checking = true;
    h->on_failbanner();
    engine::log("Ad viewbaver failed to load with error: " + error);
  };
  adView->load();
}

void FB_BannerEventHandler::on_failbanner() {
  is_baner_on = false;
  if (ads::nextFallback(firstIDcheck, secondIDcheck)) {
    load_Banner();
    return;
  }
  // All three ids failed: the "admob" banner at the top (with its own gates).
  if (Adscaller* a = Adscaller::instance.get()) a->request_admob_smartbanner();
}

void FB_BannerEventHandler::ondestroy_Banner() {
  if (is_baner_on) {
    is_baner_on = false;
    checking = true;
    if (adView) {
      adView->dispose();
      adView.reset();
    }
  }
  engine::log("AdViewTest was destroyed!");
}

void FB_BannerEventHandler::describe(nlohmann::json& out) const {
  out["is_baner_on"] = is_baner_on;
  out["checking"] = checking;
  out["firstIDcheck"] = firstIDcheck;
  out["secondIDcheck"] = secondIDcheck;
}
