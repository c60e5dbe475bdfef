#pragma once
// On the selection screen: the banner; while there is no ad caller yet, its creation, started
// once however often the screen is shown before the caller is ready.

#include "engine/core/Component.h"

class Levelselectionprefab : public engine::Component {
 public:
  void onEnable() override;
  std::string typeName() const override { return "Levelselectionprefab"; }
};
