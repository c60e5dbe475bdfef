/*
 * Builds the network's rewarded video and banner types on the shared ad simulator, which does the
 * loading and showing. The initialized flag is process-wide, and the ad types here do not consult
 * it.
 */
#include "sdk/fb/FbAds.h"

namespace sdk::fb {
namespace {
bool g_initialized = false;
}

void initialize() { g_initialized = true; }
bool initialized() { return g_initialized; }

RewardedVideo::RewardedVideo(std::string placementId)
    : Ad("fb", adsim::Format::RewardedVideo, std::move(placementId)) {
  // The two callbacks are read when a report arrives, so they may be set after construction.
  onRewarded = [this](int index, int count) {
    // With two reports the server's validation comes first; a single one is the completion.
    const auto& report = count >= 2 && index == 1 ? onServerValidated : onCompleted;
    if (report) report();
  };
}

AdView::AdView(std::string placementId, AdSize size)
    : Ad("fb", size == AdSize::BANNER_HEIGHT_50 ? adsim::Format::Banner : adsim::Format::Rectangle,
         std::move(placementId)) {
  if (size == AdSize::BANNER_HEIGHT_50) setLayout(adsim::Position::Bottom, 320, 50);
  else setLayout(adsim::Position::TopLeft, 300, 250);
}

bool AdView::show(adsim::Position position) {
  // The size is worked out again from the format.
  if (format() == adsim::Format::Banner) setLayout(position, 320, 50);
  else setLayout(position, 300, 250);
  return Ad::show();
}

}  // namespace sdk::fb
