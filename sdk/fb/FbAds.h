#pragma once
// Stand-in for the "fb" ad network's SDK: initialisation, full-screen interstitials,
// rewarded videos and banner views (the 50-pixel banner and the 250-pixel rectangle). How
// the network answers is the device profile's section "ads" → "fb" (sdk/adsim/AdSim.h).

#include <functional>
#include <string>

#include "sdk/adsim/AdSim.h"

namespace sdk::fb {

/// Initialises the network's SDK; further calls do nothing.
void initialize();
/// True once initialize() has run in this process.
bool initialized();

/// A full-screen interstitial: load, then show once loaded; onClosed follows its close.
class Interstitial : public adsim::Ad {
 public:
  explicit Interstitial(std::string placementId)
      : Ad("fb", adsim::Format::Interstitial, std::move(placementId)) {}
};

/// A rewarded video. The network reports a finished video through the server's validation
/// and the video's completion; the profile's "rewards" says how many of the two come (1:
/// completion only, 2: both).
class RewardedVideo : public adsim::Ad {
 public:
  explicit RewardedVideo(std::string placementId);
  std::function<void()> onServerValidated;
  std::function<void()> onCompleted;
};

/// The sizes of a banner view, 320 or 300 wide.
enum class AdSize { BANNER_HEIGHT_50, RECTANGLE_HEIGHT_250 };

/// A banner view: load, then show it at a place on the screen.
class AdView : public adsim::Ad {
 public:
  AdView(std::string placementId, AdSize size);
  /// Shows a loaded view at the bottom of the screen (the banner) or the top left (the rectangle).
  bool show(adsim::Position position);
};

}  // namespace sdk::fb
