/*
 * Keeps "fb" full-screen ads ready and reports when a video has earned its reward. Loading creates
 * an ad object, attaches its handlers and starts the request; the events then set the availability
 * flags that the show methods check. A failed interstitial moves through the fallback ids, while a
 * closed ad of either kind is disposed and replaced by a new load. Rewards go to
 * MainAdsManagerController, at most once per shown video.
 */
#include "game/ads/FBEventHandler.h"

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/ads/AdIDs.h"
#include "game/ads/AdsCommon.h"
#include "game/ads/MainAdsManagerController.h"

namespace {

// Takes the caller's pointer by reference and leaves it empty, so a disposed ad can't be shown
// later. An empty pointer is accepted, which lets the load methods call this without checking.
template <class Ad>
void disposeAd(std::shared_ptr<Ad>& ad) {
  if (!ad) return;
  ad->dispose();
  ad.reset();
}

// A handler of an "fb" event, dropped when the adapter is gone by then.
template <class F>
auto forHandler(engine::Ref<FBEventHandler> self, F f) {
  // The variable argument list lets one wrapper serve events that carry nothing, an error text or
  // a bool. Holding a Ref instead of a raw pointer is what makes the lookup at event time
  // possible.
  return [self, f](auto&&... args) {
    if (FBEventHandler* h = self.get()) f(*h, args...);
  };
}

}  // namespace

void FBEventHandler::onWake() {
  instance = engine::Ref<FBEventHandler>(this);
  engine::keepAcrossScenes(&gameObject().transform().root().gameObject());
}

void FBEventHandler::onStart() {
  is_Available_Interest = false;
  is_Available_RewardVideo = false;
  // Only the interstitial is loaded ahead here; a rewarded video waits for a call to
  // LoadRewardedVideo.
  if (!AdIDs::Ads_Off && ads::onAndroid()) ads::guarded([&] { LoadInterstitial(); });
}

void FBEventHandler::onDestroy() {
  disposeAd(interstitialAd);
  disposeAd(rewardedVideoAd);
  engine::log("InterstitialAdTest was destroyed!");
  // Cleared only if it still points here, so a handler that registered itself later keeps its
  // place.
  if (instance.get() == this) instance.reset();
}

std::string FBEventHandler::get_fbid() const {
  return ads::fallbackId(firstIDcheck, secondIDcheck, AdIDs::FB_InterId, AdIDs::FB_2InterId, AdIDs::FB_3InterId);
}

// [SECTION] Interstitial

void FBEventHandler::LoadInterstitial() {
  disposeAd(interstitialAd);
  const std::string id = get_fbid();
  if (id.empty()) {
    // An empty id counts as a failed load, so the fallback step is taken without asking the
    // network. This calls LoadInterstitial again from within itself until an id is filled or
    // nextFallback returns false.
    onInterstitialFailed(std::string(ads::kEmptyPlacementId));
    return;
  }
  interstitialAd = std::make_shared<sdk::fb::Interstitial>(id);
  interstitialAd->registerWith(gameObject());
  const engine::Ref<FBEventHandler> self(this);
  interstitialAd->onLoaded = forHandler(self, [](FBEventHandler& h) {
    h.is_Available_Interest = true;
    h.didClose = false;
    // A success resets both fallback flags, so the next load starts from the first id again.
    h.firstIDcheck = h.secondIDcheck = false;
    engine::log("Interstitial ad fb loaded.");
  });
  interstitialAd->onFailedToLoad = forHandler(self, [](FBEventHandler& h, const std::string& e) { h.onInterstitialFailed(e); });
  interstitialAd->onImpression = [] { engine::log("Interstitial ad fb logged impression."); };
  interstitialAd->onClicked = [] { engine::log("Interstitial ad fb clicked."); };
  interstitialAd->onClosed = forHandler(self, [](FBEventHandler& h, bool) {
    h.didClose = true;
    disposeAd(h.interstitialAd);
    h.LoadInterstitial();
    engine::log("Interstitial ad did close.");
  });
  // The request starts only after the handlers are attached, so an event raised during load() is
  // not lost.
  interstitialAd->load();
}

void FBEventHandler::onInterstitialFailed(const std::string& error) {
  is_Available_Interest = false;
  engine::log("Interstitial ad fb failed to load with error: " + error);
  // Once nextFallback returns false nothing here tries again; another attempt needs a new call to
  // LoadInterstitial.
  if (ads::nextFallback(firstIDcheck, secondIDcheck)) LoadInterstitial();
}

void FBEventHandler::ShowInterstitial() {
  if (!is_Available_Interest || !interstitialAd) return;
  interstitialAd->show();
  // One loaded ad serves one show. Until another load succeeds, further calls stop at the check
  // above.
  is_Available_Interest = false;
}

// [SECTION] Rewarded video

void FBEventHandler::LoadRewardedVideo() {
  disposeAd(rewardedVideoAd);
  // The video has a single placement id and no fallback, so an empty one ends the attempt here.
  if (AdIDs::FB_VideoId.empty()) {
    is_Available_RewardVideo = false;
    engine::log("RewardedVideo ad failed to load with error: " + std::string(ads::kEmptyPlacementId));
    return;
  }
  rewardedVideoAd = std::make_shared<sdk::fb::RewardedVideo>(AdIDs::FB_VideoId);
  rewardedVideoAd->registerWith(gameObject());
  const engine::Ref<FBEventHandler> self(this);
  rewardedVideoAd->onLoaded = forHandler(self, [](FBEventHandler& h) {
    h.is_Available_RewardVideo = true;
    h.didClose_video = false;
    engine::log("RewardedVideo ad loaded.");
  });
  rewardedVideoAd->onFailedToLoad = forHandler(self, [](FBEventHandler& h, const std::string& e) {
    h.is_Available_RewardVideo = false;
    engine::log("RewardedVideo ad failed to load with error: " + e);
  });
  rewardedVideoAd->onImpression = [] { engine::log("RewardedVideo ad logged impression."); };
  rewardedVideoAd->onClicked = [] { engine::log("RewardedVideo ad clicked."); };
  rewardedVideoAd->onServerValidated =
      forHandler(self, [](FBEventHandler& h) { h.videoReward("Rewarded video ad validated by server"); });
  rewardedVideoAd->onCompleted =
      forHandler(self, [](FBEventHandler& h) { h.videoReward("Rewarded video ad Completed by server"); });
  rewardedVideoAd->onClosed = forHandler(self, [](FBEventHandler& h, bool) {
    h.didClose_video = true;
    disposeAd(h.rewardedVideoAd);
    // Cleared before the reload, so that a quick onLoaded from the new ad isn't overwritten.
    h.is_Available_RewardVideo = false;
    h.LoadRewardedVideo();
    engine::log("Rewarded video ad did close.");
  });
  rewardedVideoAd->load();
}

void FBEventHandler::videoReward(const char* line) {
  engine::log(line);
  // Validated and completed both report the one video: it pays once, and a report for no
  // video on screen pays nothing.
  if (!videoRewardDue_) return;
  // Cleared before paying, so a second report finds nothing due even if it arrives while
  // give_Reward is running.
  videoRewardDue_ = false;
  if (MainAdsManagerController* m = MainAdsManagerController::instance.get()) m->give_Reward();
}

void FBEventHandler::ShowRewardedVideo() {
  if (!is_Available_RewardVideo || !rewardedVideoAd) return;
  // The result of show() decides whether a reward is owed: if it is false, later reports pay
  // nothing.
  videoRewardDue_ = rewardedVideoAd->show();
}

void FBEventHandler::describe(nlohmann::json& out) const {
  out["is_Available_Interest"] = is_Available_Interest;
  out["is_Available_RewardVideo"] = is_Available_RewardVideo;
  out["firstIDcheck"] = firstIDcheck;
  out["secondIDcheck"] = secondIDcheck;
}
