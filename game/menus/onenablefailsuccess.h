#pragma once
// On the gameplay panels: each showing asks for the result and commercial-break interstitial
// (isInterstitial on: success, failure and commercial panels) or the pause placement (off: the
// pause panel).

#include "engine/core/Component.h"

class onenablefailsuccess : public engine::Component {
 public:
  bool isInterstitial = true;

  void onEnable() override;
  std::string typeName() const override { return "onenablefailsuccess"; }
};
