#pragma once
// Stand-in for the "admob" ad network's SDK: the top banner (320 x 50), the medium rectangle
// (300 x 250), interstitials, rewarded videos and rewarded interstitials. How the network
// answers is the device profile's section "ads" → "admob" (sdk/adsim/AdSim.h).

#include <functional>
#include <memory>
#include <string>

#include "sdk/adsim/AdSim.h"

namespace sdk::admob {

/// Initialises the SDK; `done` runs on the main loop a frame or more later.
void initialize(std::function<void()> done = {});
bool initialized();

enum class AdSize { Banner, MediumRectangle };  // 320 x 50, 300 x 250
enum class AdPosition { Top, TopLeft, Bottom };

/// A banner view for one ad unit, at a place on the screen; it shows as soon as it loads
/// (hide() takes it away again), as the network's views do.
class BannerView : public adsim::Ad {
 public:
  BannerView(std::string adUnitId, AdSize size, AdPosition position);
  /// Requests an ad (onLoaded / onFailedToLoad follow).
  void loadAd() { load(); }
  void destroy() { dispose(); }
};

class InterstitialAd : public adsim::Ad {
 public:
  explicit InterstitialAd(std::string adUnitId) : Ad("admob", adsim::Format::Interstitial, std::move(adUnitId)) {}
  void loadAd() { load(); }
  void destroy() { dispose(); }
};

class RewardedAd : public adsim::Ad {
 public:
  explicit RewardedAd(std::string adUnitId) : Ad("admob", adsim::Format::RewardedVideo, std::move(adUnitId)) {}
  void loadAd() { load(); }
  void destroy() { dispose(); }
};

/// A rewarded interstitial, loaded through one callback that hands over the ad or an error.
class RewardedInterstitialAd : public adsim::Ad {
 public:
  using LoadCallback = std::function<void(std::shared_ptr<RewardedInterstitialAd> ad, const std::string& error)>;
  /// Requests one for an ad unit: `done` gets the loaded ad (error empty) or nullptr and the error.
  static std::shared_ptr<RewardedInterstitialAd> load(std::string adUnitId, LoadCallback done);
  /// Shows it; `rewarded` runs when the player has earned the reward.
  bool show(std::function<void()> rewarded);
  void destroy() { dispose(); }

  explicit RewardedInterstitialAd(std::string adUnitId)
      : Ad("admob", adsim::Format::RewardedInterstitial, std::move(adUnitId)) {}
};

}  // namespace sdk::admob
