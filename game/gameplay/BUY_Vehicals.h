#pragma once
// The weapon finish chosen on the weapon screen, kept for the run (never stored).

#include "engine/core/Component.h"

class BUY_Vehicals : public engine::Component {
 public:
  /// 0 none, 1..3 the finish the gameplay scene puts on the gun.
  static int x;

  std::string typeName() const override { return "BUY_Vehicals"; }
};
