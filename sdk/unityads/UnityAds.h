#pragma once
// Stand-in for the SDK of the "unityad" network. Once initialised with a game id it loads
// its placements by itself ("video": an interstitial, "rewardedVideo": a rewarded video, any
// other name: an interstitial) and loads a placement again after it was shown; a placement
// that failed to load is asked again the next time someone asks whether it is ready. How the
// network answers is the device profile's section "ads" → "unityad" (sdk/adsim/AdSim.h),
// "supported": false makes the SDK report the device unsupported.

#include <functional>
#include <string>

namespace sdk::unityads {

enum class ShowResult { Finished, Skipped, Failed };

/// The SDK supports this device.
bool isSupported();
bool isInitialized();
/// Initialises the SDK for a game id; the placements start loading. Further calls do nothing.
void initialize(const std::string& gameId, bool testMode);
/// A placement has an ad ready.
bool isReady(const std::string& placementId);
/// Shows a ready placement; `done` gets the result on the main loop a frame or more later
/// (Failed when it was not ready).
void show(const std::string& placementId, std::function<void(ShowResult)> done);

}  // namespace sdk::unityads
