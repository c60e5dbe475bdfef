#pragma once
// Showcase rotator: turns its object slowly about its own up axis, as a gun on a stand.

#include "engine/core/Component.h"

class GunRotate : public engine::Component {
 public:
  /// Turns the object by 0.5 degrees about its local y axis (per frame, not per second).
  void onUpdate() override;
  std::string typeName() const override { return "GunRotate"; }
};
