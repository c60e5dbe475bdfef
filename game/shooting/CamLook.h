#pragma once
// A camera roll driven by the scroll axis, within ±45 degrees.

#include "engine/core/Component.h"

class CamLook : public engine::Component {
 public:
  /// Current roll in degrees.
  float rotationZ = 0;
  float sensitivityZ = 5;

  void onStart() override;
  void onUpdate() override;
  std::string typeName() const override { return "CamLook"; }
};
