#pragma once
// A loading bar that fills in 10 s of game time each time its object is shown, shows the
// percentage, and swaps a whole bottle picture for a broken one at 92 %.

#include "engine/core/Component.h"

namespace engine {
class Slider;
class Text;
}  // namespace engine

class sliderloading : public engine::Component {
 public:
  /// A slider with the range 0..1.
  engine::Ref<engine::Slider> loadingslider;
  engine::Ref<engine::Text> loadingtext;
  engine::Ref<engine::GameObject> BottleObject;
  engine::Ref<engine::GameObject> BrokenBottle;
  /// True while filling.
  bool loadcheck = false;
  /// The percentage on show.
  int getValue = 0;

  void onEnable() override;
  void onUpdate() override;
  std::string typeName() const override { return "sliderloading"; }
  void describe(nlohmann::json& out) const override;
};
