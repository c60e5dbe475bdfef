#pragma once
// Reads the touch-control kit's named axes and buttons (and a few keys) every frame and
// turns them into look, move and weapon commands for the rig's look controller and weapon
// holder, both taken from its own object. (The host paces frames and never locks
// the cursor, so there is nothing to set when it starts.)

#include "engine/core/Component.h"

class GunHanddle;
class FPSController;

class FPSInputController : public engine::Component {
 public:
  engine::Ref<GunHanddle> gunHanddle;
  engine::Ref<FPSController> FPSmotor;

  void onWake() override;
  void onUpdate() override;
  std::string typeName() const override { return "FPSInputController"; }
};
