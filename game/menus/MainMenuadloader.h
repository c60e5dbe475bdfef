#pragma once
// On the main menu: every showing but the first in a run asks for the level-selection
// interstitial; the first showing asks for nothing. (Made assets are shared and freed with
// their last holder, so a scene change leaves nothing to collect.)

#include "engine/core/Component.h"

class MainMenuadloader : public engine::Component {
 public:
  /// True when the application starts; false from the first showing on.
  static inline bool onetime = true;

  void onEnable() override;
  std::string typeName() const override { return "MainMenuadloader"; }
};
