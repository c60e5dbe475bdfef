/*
 * Ties a button press to a payout through the class-wide videocomplete event: showvideo subscribes
 * increasetext and then requests the video.
 */
#include "game/ads/RewardedVideoCaller.h"

#include <nlohmann/json.hpp>

#include "game/ads/AdsCommon.h"
#include "game/ads/MainAdsManagerController.h"

void RewardedVideoCaller::showvideo() {
  ads::guarded([&] {
    MainAdsManagerController* m = MainAdsManagerController::instance.get();
    if (!m) return;  // no mediation yet: the button does nothing
    m->removeall_rewardevent();
    const engine::Ref<RewardedVideoCaller> self(this);
    // The event can outlive this component, so the handler holds a Ref and skips the payout once
    // the component is gone.
    MainAdsManagerController::videocomplete.subscribe([self] {
      if (RewardedVideoCaller* r = self.get()) r->increasetext();
    });
    m->show_AD_Video();
  });
}

void RewardedVideoCaller::increasetext() {
  rewardamount += 500;
  if (engine::Text* t = Rewardtext.get()) t->text = std::to_string(rewardamount);
  // Drops every subscriber, so a repeated completion adds nothing: 0 becomes 500 and stays there
  // until showvideo subscribes again.
  MainAdsManagerController::videocomplete.clear();
}

const engine::MethodTable& RewardedVideoCaller::methods() const {
  static const auto table = engine::MethodTable::of<RewardedVideoCaller>(
      "RewardedVideoCaller", [](auto& t) { t.call("showvideo", &RewardedVideoCaller::showvideo); });
  return table;
}

void RewardedVideoCaller::describe(nlohmann::json& out) const { out["rewardamount"] = rewardamount; }
