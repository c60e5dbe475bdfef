#pragma once
// The cockpit indicator of the player's aircraft: it holds the aircraft's cockpit cameras
// (CockpitCamera) and marks every object tagged TargetTag on the screen: a frame round it
// with its distance when it is in view, an arrow mark at the screen's edge when it is not.

#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class Camera;
}

namespace kits {

class FlightView;

class Indicator : public engine::Component {
 public:
  std::vector<engine::Ref<engine::Camera>> CockpitCamera;
  std::string TargetTag = "Enemy";
  bool Show = true;

  void onOverlay() override;
  std::string typeName() const override { return "Indicator"; }

 private:
  engine::Ref<FlightView> view_;  // found once, not searched for every frame
};

}  // namespace kits
