#pragma once
// Keeps a weapon finish that is not bought out of play: the weapon screen's play button is
// shown only while the chosen finish (BUY_Vehicals::x) is owned, and a hint stands in for
// it otherwise. Finish 1 (position 2) is the 4000-coin purchase ("Buyed3"), finish 2
// (position 3) the 2500-coin one ("Buyed2"); the finish of position 1 is free.

#include "engine/core/Component.h"

class FinishLock : public engine::Component {
 public:
  engine::Ref<engine::GameObject> play;
  engine::Ref<engine::GameObject> lockedHint;

  /// Whether finish `x` (BUY_Vehicals::x) may be taken into play.
  static bool owned(int x);

  void onUpdate() override;
  std::string typeName() const override { return "FinishLock"; }
};
