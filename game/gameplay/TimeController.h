#pragma once
// The level's countdown: seconds left from the level index's time slot, shown as mm:ss,
// frozen while the game-speed factor is 0, and a failure request once when it runs out.

#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/Text.h"

class TimeController : public engine::Component {
 public:
  /// True once time-up has been handled; cleared at each start.
  static bool isTimeOver;

  // [SECTION] Set in the scene
  engine::Ref<engine::Text> timecounterText;
  /// The time-up message; its parent object stays hidden until time is up.
  engine::Ref<engine::Text> TimeUptext;
  /// Time limits in whole seconds, indexed by level index mod 10.
  std::vector<int> timeToCompleteLevels;

  // [SECTION] Run time
  /// Seconds left.
  float timeToCompleteLevel = 0;
  /// The slot used: level index mod 10.
  int remainder = 0;

  /// Restarts the countdown at 10 s.
  void starton_failtime();

  void onStart() override;
  void onUpdate() override;
  const engine::MethodTable& methods() const override;
  std::string typeName() const override { return "TimeController"; }
  void describe(nlohmann::json& out) const override;
};
