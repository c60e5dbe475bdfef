#pragma once
// Keeps the scope slider's handle on the zoom level in use: the level the wheel, the keys or
// the hold trigger chose, not only what the slider itself was dragged to. 0 (the bottom)
// while the scope is down. Writes the magnification of the level in use ("4x") beside it.

#include "engine/core/Component.h"

namespace engine {
class Slider;
class Text;
}  // namespace engine
class Gun;

class ZoomIndicator : public engine::Component {
 public:
  engine::Ref<engine::Slider> slider;
  engine::Ref<Gun> gun;
  /// Shows the magnification; optional.
  engine::Ref<engine::Text> magnification;

  /// The slider position for the gun's state: its zoom level while the scope is up, else 0.
  static float handleValue(const Gun& gun);
  /// "4x" for a zoom level's field of view against the unzoomed one ("" when unknown).
  static std::string magnificationText(float unzoomedFov, float zoomFov);

  void onLateUpdate() override;
  std::string typeName() const override { return "ZoomIndicator"; }
};
