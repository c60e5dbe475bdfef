#pragma once
// The scope slider's adapter: a slider value picks the zoom level of the scene's gun, and
// any value above 0 keeps the scope up (0 drops it).

#include "engine/core/Component.h"

namespace engine {
class Slider;
}

class SniperZoom : public engine::Component {
 public:
  /// The scope was raised through this adapter.
  bool setZoom = false;
  /// The last zoom level set.
  float zoomValue = 0;
  engine::Ref<engine::Slider> slider;

  /// Sets the scene gun's zoom level to the value truncated; above 0 raises the scope, 0 drops it.
  void SliderValue(float zoomingValue);
  /// Raises the scope once (Zoom toggles, so a second raise would drop it).
  void SetZoomOn();

  void onWake() override;
  const engine::MethodTable& methods() const override;
};
