#pragma once
// On the selection screen's loading panel: each showing asks for the level-selection
// interstitial (when the panel is set to).

#include "engine/core/Component.h"

class onenableLSelection : public engine::Component {
 public:
  bool isInterstitial = true;

  void onEnable() override;
  std::string typeName() const override { return "onenableLSelection"; }
};
