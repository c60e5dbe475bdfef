/*
 * Loads, shows and hides the "admob" formats and offers the placements that game screens call. A
 * request that goes ahead destroys the format's previous ad object, and the new ad's callbacks
 * then update a check flag. Banner, rectangle and both interstitial kinds try three placement ids,
 * with two booleans per format remembering the step; the rewarded video has one id. Full-screen
 * placements pass a list number to the mediation controller, and the banner placement asks the
 * "fb" handler first. Requests and placements run inside ads::guarded, so errors are logged and do
 * not reach the caller.
 */
#include "game/ads/Adscaller.h"

#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "game/ads/AdIDs.h"
#include "game/ads/AdsCommon.h"
#include "game/ads/FB_BannerEventHandler.h"
#include "game/ads/MainAdsManagerController.h"

using sdk::admob::AdPosition;
using sdk::admob::AdSize;

namespace {

// This application's own store id, for the rating link.
constexpr const char* kOwnPackage = "com.shardshot.sniper";

// Runs a handler of an "admob" event for the ad caller, unless the ad caller is gone by then.
template <class F>
auto forCaller(engine::Ref<Adscaller> self, F f) {
  // The handler receives the ad caller as its first argument, followed by whatever the event
  // passes.
  return [self, f](auto&&... args) {
    if (Adscaller* a = self.get()) f(*a, args...);
  };
}

template <class Ad>
void destroyAd(std::shared_ptr<Ad>& ad) {
  // Accepts an empty pointer, and leaves the pointer empty so that a second call does nothing.
  if (!ad) return;
  ad->destroy();
  ad.reset();
}

// Throws instead of returning null, so a guarded caller logs the absence and skips its remaining
// steps.
FB_BannerEventHandler& fbBanner() {
  FB_BannerEventHandler* h = FB_BannerEventHandler::instance.get();
  if (!h) throw std::runtime_error("the \"fb\" banner handler does not exist");
  return *h;
}

MainAdsManagerController& mediation() {
  MainAdsManagerController* m = MainAdsManagerController::instance.get();
  if (!m) throw std::runtime_error("the mediation controller does not exist");
  return *m;
}

}  // namespace

// [SECTION] Lifecycle

void Adscaller::onWake() {
  // Registered on waking, so other components can find the ad caller before its own start has run.
  instance = engine::Ref<Adscaller>(this);
  engine::keepAcrossScenes(&gameObject());
  sdk::admob::initialize();  // its completion report is of no interest
}

void Adscaller::onStart() {
  checkisbanner = checkisrectangle = checkisinterstitial = checkisRewardinterstitial = false;
  // Both flags of a pair false means the first placement id, so every format begins there.
  firstIDcheckban = secondIDcheckban = firstIDcheckbanrec = secondIDcheckbanrec = false;
  firstIDcheckinst = secondIDcheckinst = firstIDcheck_rewardinst = secondIDcheck_rewardinst = false;
  // With advertising off, start only resets the flags and sends no request.
  if (AdIDs::Ads_Off) return;
  startupadscaller();
  // Full-screen ads are requested ahead, so that one can be ready when a placement comes up. The
  // rectangle waits for a panel, and the rewarded video is not requested here.
  RequestInterstitial();
  Request_RewardedInterstitial();
}

void Adscaller::onDestroy() {
  destroyAd(bannerView);
  destroyAd(bannerRec);
  destroyAd(interstitial);
  destroyAd(rewardedvideo);
  destroyAd(rewardedInterstitialAd);
  destroyAd(pendingRewardedInterstitial_);
  // Clears the shared reference only if it still points here; another ad caller that has since
  // registered itself stays registered.
  if (instance.get() == this) instance.reset();
}

// [SECTION] Placements

void Adscaller::show_smartbanner() {
  ads::guarded([&] {
    if (AdIDs::Ads_Off || !ads::onAndroid()) return;
    FB_BannerEventHandler& fb = fbBanner();
    // The "admob" banner comes only as the "fb" banner's fallback.
    if (!fb.is_baner_on) fb.load_Banner();
  });
}

void Adscaller::hide_smartbanner() {
  ads::guarded([&] {
    fbBanner().ondestroy_Banner();
    hide_admob_smartbanner();
  });
}

void Adscaller::startupadscaller() {
  if (ads::onAndroid()) show_smartbanner();
}

// A true `suppressed` skips the placement. `list` is the number of the network order list that the
// mediation controller is to walk.
void Adscaller::interstitialPlacement(bool suppressed, int list) {
  ads::guarded([&] {
    if (AdIDs::Ads_Off || !ads::onAndroid() || suppressed) return;
    mediation().show_AD_Inster_NOW(list);
  });
}

// The checkFull_ switches work as off switches: true means no ad at that point.
void Adscaller::on_levelselection() { interstitialPlacement(AdIDs::checkFull_LevelMain, 0); }
void Adscaller::on_fail_sucess_commercial_AD() { interstitialPlacement(AdIDs::checkFull_SuccessFail, 1); }
void Adscaller::on_exit_AD() { interstitialPlacement(AdIDs::checkFull_Exit, 2); }

void Adscaller::on_pause_AD() {
  ads::guarded([&] {
    if (AdIDs::Ads_Off || !ads::onAndroid() || AdIDs::checkFull_Pause) return;
    // Three pauses use lists 0, 1 and 2, the fourth list 0 again; a suppressed pause does not count.
    const int list = pausecount;
    // The counter moves on before the mediation is called, so a pause still uses up its turn if
    // that call throws. From 2 it goes to (2 + 1) % 3 = 0.
    pausecount = (pausecount + 1) % 3;
    mediation().show_AD_Inster_NOW(list);
  });
}

// [SECTION] Top banner

std::string Adscaller::get_admob_banIDs() const {
  return ads::fallbackId(firstIDcheckban, secondIDcheckban, AdIDs::Admobbanner, AdIDs::Admobbanner2, AdIDs::Admobbanner3);
}

// Requests a banner, or shows the one already loaded. checkingbanad allows one load at a time, so
// repeated calls cannot destroy a view that is still loading.
void Adscaller::request_admob_smartbanner() {
  ads::guarded([&] {
    if (AdIDs::Ads_Off || !AdIDs::Check_AB || !ads::onAndroid()) return;
    if (checkisbanner) {
      show_admob_smartbanner();
      return;
    }
    if (checkingbanad) return;  // a request is in flight
    destroyAd(bannerView);
    // Set before the id is checked, because onBannerFailed clears it again on every failure path.
    checkingbanad = true;
    const std::string id = get_admob_banIDs();
    // An empty id is handled as a failed load and moves on to the next id without asking the
    // network.
    if (id.empty()) {
      onBannerFailed();
      return;
    }
    bannerView = std::make_shared<sdk::admob::BannerView>(id, AdSize::Banner, AdPosition::Top);
    const engine::Ref<Adscaller> self(this);
    bannerView->onLoaded = forCaller(self, [](Adscaller& a) {
      engine::log("HandleAdLoaded event received.");
      a.checkisbanner = true;
      a.checkingbanad = false;
      // A success rewinds the fallback, so the next request begins with the first id.
      a.firstIDcheckban = a.secondIDcheckban = false;
      // A banner that arrives after the switches turned banners off stays out of sight.
      if ((AdIDs::Ads_Off || !AdIDs::Check_AB) && bannerView) bannerView->hide();
      engine::log("HandleAdOpened event received");
    });
    bannerView->onFailedToLoad = forCaller(self, [](Adscaller& a, const std::string&) { a.onBannerFailed(); });
    bannerView->onClosed = forCaller(self, [](Adscaller&, bool) { engine::log("HandleAdClosed event received"); });
    bannerView->loadAd();
  });
}

// Handles one failed load. From (false, false) the first failure gives (true, false) and requests
// Admobbanner2, the second gives (true, true) and requests Admobbanner3, and the third only logs.
// The flags then stay set, so later requests use Admobbanner3 alone until one loads.
void Adscaller::onBannerFailed() {
  checkisbanner = false;
  // Must come before the retry, which would otherwise return at once as if a load were still in
  // flight.
  checkingbanad = false;
  if (ads::nextFallback(firstIDcheckban, secondIDcheckban)) request_admob_smartbanner();
  else engine::log("HandleFailedToReceiveAd event received with message: ");
}

void Adscaller::show_admob_smartbanner() {
  ads::guarded([&] {
    // Needs a loaded banner and both switches in favour; otherwise the call does nothing and
    // requests nothing.
    if (!AdIDs::Ads_Off && ads::onAndroid() && checkisbanner && AdIDs::Check_AB && bannerView) bannerView->show();
  });
}

void Adscaller::hide_admob_smartbanner() {
  ads::guarded([&] {
    if (!AdIDs::Ads_Off && ads::onAndroid() && checkisbanner && bannerView) bannerView->hide();
  });
}

// Unlike hide_admob_smartbanner, this does not look at Ads_Off or the platform, so it still hides
// a loaded banner once advertising has been switched off.
void Adscaller::hide_allbanner() {
  ads::guarded([&] {
    if (checkisbanner && bannerView) bannerView->hide();
  });
}

// [SECTION] Medium rectangle

std::string Adscaller::get_admob_banrecIDs() const {
  return ads::fallbackId(firstIDcheckbanrec, secondIDcheckbanrec, AdIDs::AdmobRec, AdIDs::AdmobRec2, AdIDs::AdmobRec3);
}

// Works like the top banner request, with its own flags: a loaded rectangle is shown, a load in
// flight is left alone, and otherwise a new view replaces the old one.
void Adscaller::request_admob_mediumrectangle() {
  ads::guarded([&] {
    if (AdIDs::Ads_Off || !AdIDs::Check_AB || !ads::onAndroid()) return;
    if (checkisrectangle) {
      show_admob_mediumrectangle();
      return;
    }
    if (checkingrecad) return;
    destroyAd(bannerRec);
    checkingrecad = true;
    const std::string id = get_admob_banrecIDs();
    if (id.empty()) {
      onRectangleFailed();
      return;
    }
    bannerRec = std::make_shared<sdk::admob::BannerView>(id, AdSize::MediumRectangle, AdPosition::TopLeft);
    const engine::Ref<Adscaller> self(this);
    bannerRec->onLoaded = forCaller(self, [](Adscaller& a) {
      engine::log("HandleAdLoaded event received.");
      // Panels read this flag when they open to choose between showing the rectangle and
      // requesting one.
      a.checkisrectangle = true;
      // Loaded ahead: only a panel that opens shows it.
      if (bannerRec) bannerRec->hide();
      a.checkingrecad = false;
      a.firstIDcheckbanrec = a.secondIDcheckbanrec = false;
    });
    bannerRec->onFailedToLoad = forCaller(self, [](Adscaller& a, const std::string&) { a.onRectangleFailed(); });
    bannerRec->loadAd();
  });
}

void Adscaller::onRectangleFailed() {
  checkisrectangle = false;
  // Cleared before the retry for the same reason as the banner's flag: the nested request tests
  // it.
  checkingrecad = false;
  if (ads::nextFallback(firstIDcheckbanrec, secondIDcheckbanrec)) request_admob_mediumrectangle();
  else engine::log("HandleFailedToReceivereccAd event received with message: ");
}

void Adscaller::show_admob_mediumrectangle() {
  ads::guarded(
      [&] {
        if (!AdIDs::Ads_Off && ads::onAndroid() && AdIDs::Check_AB && checkisrectangle && bannerRec) bannerRec->show();
      },
      "\xC3\xABx-");  // this guard has always written "ëx-"
}

void Adscaller::hide_admob_mediumrectangle() {
  ads::guarded([&] {
    // Does not ask for checkisrectangle, so a view that is still loading is hidden as well.
    if (!AdIDs::Ads_Off && ads::onAndroid() && bannerRec) bannerRec->hide();
  });
}

// [SECTION] Interstitial

std::string Adscaller::get_admob_instIDs() const {
  return ads::fallbackId(firstIDcheckinst, secondIDcheckinst, AdIDs::AdmobInter, AdIDs::AdmobInter2, AdIDs::AdmobInter3);
}

// Has no in-flight test: each call drops the current ad object and starts over. The Ads_Off test
// comes first, so a call with advertising off leaves the existing ad untouched.
void Adscaller::RequestInterstitial() {
  ads::guarded([&] {
    if (AdIDs::Ads_Off) return;
    destroyAd(interstitial);
    const std::string id = get_admob_instIDs();
    if (id.empty()) {
      // With all three ids empty, this nests through two retries and ends at the log line in
      // onInterstitialFailed.
      onInterstitialFailed();
      return;
    }
    interstitial = std::make_shared<sdk::admob::InterstitialAd>(id);
    const engine::Ref<Adscaller> self(this);
    interstitial->onLoaded = forCaller(self, [](Adscaller& a) {
      engine::log("HandleInterstitialLoaded admob event received.");
      a.checkisinterstitial = true;
      a.firstIDcheckinst = a.secondIDcheckinst = false;
    });
    interstitial->onFailedToLoad = forCaller(self, [](Adscaller& a, const std::string&) { a.onInterstitialFailed(); });
    // The impression triggers the next request, so loading can begin while the player is still
    // looking at the current ad.
    interstitial->onImpression = forCaller(self, [](Adscaller& a) {
      engine::log("HandleInterstitialOpened admob event received");
      // The next one for the next placement; the one on screen stays up until it is closed.
      a.RequestInterstitial();
    });
    interstitial->onClosed = forCaller(self, [](Adscaller&, bool) {
      engine::log("HandleInterstitialClosed admob event received");
    });
    interstitial->loadAd();
  });
}

// Same three-step fallback as the banner: two retries at most, then a log line until someone
// requests again.
void Adscaller::onInterstitialFailed() {
  checkisinterstitial = false;
  if (ads::nextFallback(firstIDcheckinst, secondIDcheckinst)) RequestInterstitial();
  else engine::log("HandleInterstitialFailedToLoadinters admob event received with message: ");
}

void Adscaller::show_AdmobInsterstitial() {
  ads::guarded([&] {
    // Asks the ad itself whether it is loaded instead of relying on checkisinterstitial; when
    // nothing is ready the call quietly does nothing.
    if (interstitial && interstitial->isLoaded()) interstitial->show();
  });
}

// [SECTION] Rewarded video

void Adscaller::RequestVideo() {
  ads::guarded([&] {
    if (AdIDs::Ads_Off || !AdIDs::Check_AB) return;
    destroyAd(rewardedvideo);
    // The old video is already destroyed at this point, so the flag must be cleared to match.
    if (AdIDs::AdmobVideo.empty()) {
      checkisvideo = false;
      engine::log("HandleVideoFailedToLoadvideo admob event received with message: ");
      return;
    }
    rewardedvideo = std::make_shared<sdk::admob::RewardedAd>(AdIDs::AdmobVideo);
    const engine::Ref<Adscaller> self(this);
    rewardedvideo->onLoaded = forCaller(self, [](Adscaller& a) {
      engine::log("HandleVideoLoaded admob event received.");
      a.checkisvideo = true;
    });
    rewardedvideo->onFailedToLoad = forCaller(self, [](Adscaller& a, const std::string&) {
      engine::log("HandleVideoFailedToLoadvideo admob event received with message: ");
      a.checkisvideo = false;
    });
    rewardedvideo->onImpression = forCaller(self, [](Adscaller&) { engine::log("HandleVideoOpened admob event received"); });
    rewardedvideo->onClosed = forCaller(self, [](Adscaller&, bool) { engine::log("HandleVideoClosed admob event received"); });
    rewardedvideo->onRewarded = forCaller(self, [](Adscaller& a, int, int) {
      // One shown video pays once, however often the network reports the reward, and a
      // report for no video on screen pays nothing.
      if (!a.videoRewardDue_) return;
      // Cleared before paying, so a repeated report finds nothing due.
      a.videoRewardDue_ = false;
      mediation().give_Reward();
    });
    rewardedvideo->loadAd();
  });
}

void Adscaller::show_AdmobVideo() {
  ads::guarded([&] {
    if (!rewardedvideo || !rewardedvideo->isLoaded()) return;
    // A shown video is used up: the next walk asks for a new one instead of showing it again.
    checkisvideo = false;
    // A reward becomes due only if show() reports success, and the onRewarded handler then uses it
    // up.
    videoRewardDue_ = rewardedvideo->show();
  });
}

// [SECTION] Rewarded interstitial

std::string Adscaller::get_admob_rewardinstIDs() const {
  return ads::fallbackId(firstIDcheck_rewardinst, secondIDcheck_rewardinst, AdIDs::AdmobInterReward,
                         AdIDs::AdmobInterReward2, AdIDs::AdmobInterReward3);
}

// Loading is asynchronous and the ad arrives through a callback, so two pointers are kept: the
// pending one for the load under way and rewardedInterstitialAd for the ad ready to show. Both are
// cleared before a new load.
void Adscaller::Request_RewardedInterstitial() {
  ads::guarded([&] {
    if (AdIDs::Ads_Off) return;
    destroyAd(rewardedInterstitialAd);
    destroyAd(pendingRewardedInterstitial_);
    const std::string id = get_admob_rewardinstIDs();
    if (id.empty()) {
      // Reported as a null ad with an error text, so an empty id takes the same path as a network
      // failure.
      onRewardedInterstitialLoaded(nullptr, std::string(ads::kEmptyPlacementId));
      return;
    }
    const engine::Ref<Adscaller> self(this);
    pendingRewardedInterstitial_ = sdk::admob::RewardedInterstitialAd::load(
        id, forCaller(self, [](Adscaller& a, std::shared_ptr<sdk::admob::RewardedInterstitialAd> ad,
                               const std::string& error) { a.onRewardedInterstitialLoaded(std::move(ad), error); }));
  });
}

// Receives the result of every load: a non-null `ad` means success, and a null one means failure
// with the reason in `error`.
void Adscaller::onRewardedInterstitialLoaded(std::shared_ptr<sdk::admob::RewardedInterstitialAd> ad,
                                             const std::string& error) {
  // The load has reported, so nothing is pending; this must precede a retry, which stores its own
  // pending ad.
  pendingRewardedInterstitial_.reset();
  if (ad) {
    firstIDcheck_rewardinst = secondIDcheck_rewardinst = false;
    destroyAd(rewardedInterstitialAd);
    rewardedInterstitialAd = std::move(ad);
    checkisRewardinterstitial = true;
    // Set on each new ad object, since handlers belong to the ad and not to the ad caller.
    const engine::Ref<Adscaller> self(this);
    rewardedInterstitialAd->onFailedToShow = forCaller(self, [](Adscaller& a, const std::string&) {
      a.checkisRewardinterstitial = false;
      engine::log("Rewarded interstitial ad has failed to present.");
    });
    return;
  }
  checkisRewardinterstitial = false;
  if (ads::nextFallback(firstIDcheck_rewardinst, secondIDcheck_rewardinst)) Request_RewardedInterstitial();
  else engine::log("Failed to load RI with" + error);
}

void Adscaller::ShowRewardedInterstitialAd() {
  ads::guarded([&] {
    if (!rewardedInterstitialAd) return;
    const engine::Ref<Adscaller> self(this);
    // Shared by all copies of the reward callback, so a reward reported twice for this showing is
    // paid once. A later showing gets a flag of its own.
    auto paid = std::make_shared<bool>(false);
    rewardedInterstitialAd->show([self, paid] {
      Adscaller* a = self.get();
      if (!a || *paid) return;
      *paid = true;
      engine::log("present reward admobintreward");
      mediation().give_Reward();
      // The reward also starts the next load, which destroys the ad just used.
      a->Request_RewardedInterstitial();
    });
    // Cleared as soon as the ad is put up, so it no longer counts as ready while a replacement is
    // loading.
    checkisRewardinterstitial = false;
  });
}

// [SECTION] Store links

void Adscaller::moreapps_Link() { engine::Application::openLink("market://search?q=pub:" + AdIDs::Account_Name); }
void Adscaller::rateus_Link() { engine::Application::openLink(std::string("market://details?id=") + kOwnPackage); }

// [SECTION] Name table and dump

const engine::MethodTable& Adscaller::methods() const {
  // Built once, on first use. The strings are the names for calls by name, so renaming a method
  // here must not change its string.
  static const auto table = engine::MethodTable::of<Adscaller>("Adscaller", [](auto& t) {
    t.call("show_smartbanner", &Adscaller::show_smartbanner);
    t.call("hide_smartbanner", &Adscaller::hide_smartbanner);
    t.call("on_levelselection", &Adscaller::on_levelselection);
    t.call("on_pause_AD", &Adscaller::on_pause_AD);
    t.call("on_fail_sucess_commercial_AD", &Adscaller::on_fail_sucess_commercial_AD);
    t.call("on_exit_AD", &Adscaller::on_exit_AD);
    t.call("RequestInterstitial", &Adscaller::RequestInterstitial);
    t.call("RequestVideo", &Adscaller::RequestVideo);
    t.call("Request_RewardedInterstitial", &Adscaller::Request_RewardedInterstitial);
  });
  return table;
}

// Reports readiness and the pause position only; the fallback steps and loads in flight are left
// out.
void Adscaller::describe(nlohmann::json& out) const {
  out["checkisbanner"] = checkisbanner;
  out["checkisrectangle"] = checkisrectangle;
  out["checkisinterstitial"] = checkisinterstitial;
  out["checkisRewardinterstitial"] = checkisRewardinterstitial;
  out["checkisvideo"] = checkisvideo;
  out["pausecount"] = pausecount;
}
