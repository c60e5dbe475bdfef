#include "sdk/unityads/UnityAds.h"

#include <map>
#include <memory>

#include "engine/core/Log.h"
#include "sdk/adsim/AdSim.h"

namespace sdk::unityads {
namespace {

// The SDK's state lives with the engine, so that every run (and test) starts afresh.
struct Placements : engine::System {
  bool initialized = false;
  std::map<std::string, std::unique_ptr<adsim::Ad>> ads;
};

Placements& state() { return engine::Engine::current().system<Placements>(); }

adsim::Ad& placement(const std::string& id) {
  auto& slot = state().ads[id];
  if (!slot) {
    const auto format = id == "rewardedVideo" ? adsim::Format::RewardedVideo : adsim::Format::Interstitial;
    slot = std::make_unique<adsim::Ad>("unityad", format, id);
  }
  return *slot;
}

}  // namespace

bool isSupported() { return adsim::behaviour("unityad", "").supported; }
bool isInitialized() { return state().initialized; }

void initialize(const std::string& gameId, bool /*testMode*/) {
  Placements& s = state();
  if (s.initialized) return;
  if (gameId.empty()) {
    engine::logWarning("unityad: no game id to initialise with; the network stays off");
    return;
  }
  s.initialized = true;
  for (const char* p : {"video", "rewardedVideo"}) placement(p).load();
}

bool isReady(const std::string& placementId) {
  if (!state().initialized) return false;
  adsim::Ad& ad = placement(placementId);
  if (!ad.isLoaded() && !ad.isLoading() && !ad.isShowing()) ad.load();
  return ad.isLoaded();
}

void show(const std::string& placementId, std::function<void(ShowResult)> done) {
  // Not initialised or not ready: the show fails, and the result says so a frame later.
  adsim::Ad& ad = placement(placementId);
  const bool rewarded = ad.format() == adsim::Format::RewardedVideo;
  ad.onFailedToShow = [done](const std::string&) {
    if (done) done(ShowResult::Failed);
  };
  ad.onClosed = [&ad, done, rewarded](bool completed) {
    ad.load();  // the next one, for the next time
    if (done) done(rewarded && !completed ? ShowResult::Skipped : ShowResult::Finished);
  };
  ad.show();
}

}  // namespace sdk::unityads
