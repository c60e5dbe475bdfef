/*
 * Adapts one ad network to the game. Waking publishes the instance and starting initialises the
 * network on Android. After that, each show method checks that its placement is ready, and a
 * finished rewarded video is passed on to the mediation for the payout.
 */
#include "game/ads/UnityAdsEventHandler.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/ads/AdIDs.h"
#include "game/ads/AdsCommon.h"
#include "game/ads/MainAdsManagerController.h"
#include "sdk/unityads/UnityAds.h"

using sdk::unityads::ShowResult;

namespace {
constexpr const char* kInterstitial = "video";
constexpr const char* kRewarded = "rewardedVideo";
}  // namespace

void UnityAdsEventHandler::onWake() {
  instance = engine::Ref<UnityAdsEventHandler>(this);
  // The root is kept, not just this object, so the whole hierarchy above and below it survives a
  // scene change.
  engine::keepAcrossScenes(&gameObject().transform().root().gameObject());
}

void UnityAdsEventHandler::onStart() {
  ads::guarded([&] {
    if (!ads::onAndroid()) return;
    // The network's state is not tied to this component, so a later instance must not initialise
    // it a second time.
    if (sdk::unityads::isSupported() && !sdk::unityads::isInitialized())
      sdk::unityads::initialize(AdIDs::UnityId, true);
  });
}

void UnityAdsEventHandler::onDestroy() {
  // If another instance has woken since, the reference is no longer this one and must stay.
  if (instance.get() == this) instance.reset();
}

bool UnityAdsEventHandler::is_interestitialAD_Available() { return sdk::unityads::isReady(kInterstitial); }
bool UnityAdsEventHandler::is_VideoAD_Available() { return sdk::unityads::isReady(kRewarded); }

void UnityAdsEventHandler::show_Interst_Ad() {
  if (!sdk::unityads::isReady(kInterstitial)) return;
  const engine::Ref<UnityAdsEventHandler> self(this);
  sdk::unityads::show(kInterstitial, [self](ShowResult r) {
    // The result arrives through a callback, possibly after this component is gone; then nothing
    // is logged.
    if (!self) return;
    engine::log(r == ShowResult::Finished ? "Ad unityInterstFinished"
                : r == ShowResult::Skipped ? "Ad unityInterstSkipped"
                                           : "Ad unityInterstFailed");
  });
}

void UnityAdsEventHandler::show_RewardVideo_Ad() {
  if (!sdk::unityads::isReady(kRewarded)) return;
  const engine::Ref<UnityAdsEventHandler> self(this);
  sdk::unityads::show(kRewarded, [self](ShowResult r) {
    if (!self) return;
    // Only a video watched to the end pays out; a skipped or failed one is just logged.
    if (r == ShowResult::Finished) {
      engine::log("Ad VideoFinished");
      if (MainAdsManagerController* m = MainAdsManagerController::instance.get()) m->give_Reward();
    } else {
      engine::log(r == ShowResult::Skipped ? "Ad VideoSkipped" : "Ad VideoFailed");
    }
  });
}
