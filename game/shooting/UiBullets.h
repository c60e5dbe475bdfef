#pragma once
// The bullet counter: shows the gun's magazine count every frame, and ends the level in
// failure while the gun is empty and targets remain.

#include "engine/core/Component.h"

namespace engine {
class Text;
}
class Gun;

class UiBullets : public engine::Component {
 public:
  engine::Ref<engine::Text> TotalBulletsText;
  int count = 0;
  engine::Ref<Gun> gunScript;

  /// Copies the magazine count into count and the text.
  void CountBullets();

  void onUpdate() override;
  const engine::MethodTable& methods() const override;
};
