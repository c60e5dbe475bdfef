#pragma once
// A menu panel's "admob" medium rectangle: shown with the panel (requested when none has
// loaded yet), hidden with it.

#include "engine/core/Component.h"

class AdmobNativeController : public engine::Component {
 public:
  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;
  std::string typeName() const override { return "AdmobNativeController"; }
};
