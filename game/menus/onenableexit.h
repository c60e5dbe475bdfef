#pragma once
// On exit dialogs: each showing asks for the exit interstitial (when the dialog is set to).

#include "engine/core/Component.h"

class onenableexit : public engine::Component {
 public:
  bool isInterstitial = true;

  void onEnable() override;
  std::string typeName() const override { return "onenableexit"; }
};
