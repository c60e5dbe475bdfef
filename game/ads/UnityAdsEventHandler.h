#pragma once
// The "unityad" network's adapter (phone platform only): initialises the network and shows
// its ready placements, "video" as an interstitial and "rewardedVideo" as a rewarded video.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

class UnityAdsEventHandler : public engine::Component {
 public:
  static inline engine::Ref<UnityAdsEventHandler> instance;

  void onWake() override;
  void onStart() override;
  void onDestroy() override;

  bool is_interestitialAD_Available();
  bool is_VideoAD_Available();
  void show_Interst_Ad();
  void show_RewardVideo_Ad();

  std::string typeName() const override { return "UnityAdsEventHandler"; }
};
