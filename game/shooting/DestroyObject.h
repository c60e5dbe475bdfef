#pragma once
// A short-lived remains: plays its "died" animation slowly and removes itself after 6 s.

#include "engine/core/Component.h"

namespace engine {
class Animation;
}

class DestroyObject : public engine::Component {
 public:
  engine::Ref<engine::Animation> anim;

  void onStart() override;
  std::string typeName() const override { return "DestroyObject"; }
};
