#pragma once
// A button's rewarded video: pressing it asks the mediation for a rewarded video; when one
// pays out, 500 is added to the amount shown in `Rewardtext`, once per video.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"

class RewardedVideoCaller : public engine::Component {
 public:
  engine::Ref<engine::Text> Rewardtext;
  int rewardamount = 0;

  /// Bound to the button.
  void showvideo();
  /// The reward handler: +500, shown, and no further payout to it.
  void increasetext();

  const engine::MethodTable& methods() const override;
  std::string typeName() const override { return "RewardedVideoCaller"; }
  void describe(nlohmann::json& out) const override;
};
