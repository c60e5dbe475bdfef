#pragma once
// The "fb" network's adapter for interstitials and rewarded videos: loads an interstitial
// ahead (three placement ids in turn), shows it on request and loads the next on close; a
// rewarded video is loaded when the mediation asks for one and none is ready.

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "sdk/fb/FbAds.h"

class FBEventHandler : public engine::Component {
 public:
  static inline engine::Ref<FBEventHandler> instance;

  std::shared_ptr<sdk::fb::Interstitial> interstitialAd;
  std::shared_ptr<sdk::fb::RewardedVideo> rewardedVideoAd;
  bool is_Available_Interest = false;
  bool is_Available_RewardVideo = false;
  bool firstIDcheck = false, secondIDcheck = false;
  bool didClose = false, didClose_video = false;

  void onWake() override;
  void onStart() override;
  void onDestroy() override;

  void LoadInterstitial();
  void ShowInterstitial();
  void LoadRewardedVideo();
  void ShowRewardedVideo();
  /// The interstitial placement id for the current fallback step.
  std::string get_fbid() const;

  std::string typeName() const override { return "FBEventHandler"; }
  void describe(nlohmann::json& out) const override;

 private:
  void onInterstitialFailed(const std::string& error);
  void videoReward(const char* line);
  bool videoRewardDue_ = false;  // a shown video has not paid yet
};
