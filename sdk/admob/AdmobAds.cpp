#include "sdk/admob/AdmobAds.h"

namespace sdk::admob {
namespace {
bool g_initialized = false;
}

void initialize(std::function<void()> done) {
  g_initialized = true;
  // The completion report comes on the main loop like every other event: through a
  // stand-in ad that loads at once and is dropped after its one event.
  if (!done) return;
  auto probe = std::make_shared<adsim::Ad>("admob", adsim::Format::Banner, "initialization");
  auto keep = std::make_shared<std::shared_ptr<adsim::Ad>>(probe);  // alive until it answers
  probe->onLoaded = [keep, done] {
    const auto gone = std::move(*keep);
    done();
  };
  probe->load();
}

bool initialized() { return g_initialized; }

BannerView::BannerView(std::string adUnitId, AdSize size, AdPosition position)
    : Ad("admob", size == AdSize::Banner ? adsim::Format::Banner : adsim::Format::Rectangle, std::move(adUnitId)) {
  const adsim::Position p = position == AdPosition::Top      ? adsim::Position::Top
                            : position == AdPosition::Bottom ? adsim::Position::Bottom
                                                             : adsim::Position::TopLeft;
  if (size == AdSize::Banner) setLayout(p, 320, 50);
  else setLayout(p, 300, 250);
  setShowOnLoad(true);
}

std::shared_ptr<RewardedInterstitialAd> RewardedInterstitialAd::load(std::string adUnitId, LoadCallback done) {
  auto ad = std::make_shared<RewardedInterstitialAd>(std::move(adUnitId));
  // The SDK keeps the ad alive until it has answered, whether or not the caller holds it.
  auto keep = std::make_shared<std::shared_ptr<RewardedInterstitialAd>>(ad);
  ad->onLoaded = [keep, done] {
    const auto a = std::move(*keep);
    if (a && done) done(a, {});
  };
  ad->onFailedToLoad = [keep, done](const std::string& error) {
    const auto gone = std::move(*keep);
    if (done) done(nullptr, error);
  };
  ad->Ad::load();
  return ad;
}

bool RewardedInterstitialAd::show(std::function<void()> rewarded) {
  onRewarded = [rewarded](int, int) {
    if (rewarded) rewarded();
  };
  return Ad::show();
}

}  // namespace sdk::admob
