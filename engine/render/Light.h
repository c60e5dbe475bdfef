#pragma once
// A directional light (the sun): it shines along its object's +Z. Up to four enabled
// directional lights light the scene; the sky's ambient colour fills the shadows.

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Light : public Component {
 public:
  Color color{1.0f, 0.96f, 0.88f, 1};
  float intensity = 1;

  /// The direction the light travels, in world space (unit).
  vec3 direction() const;
  /// Every enabled light on an active object, in creation order.
  static std::vector<Light*> all();

  void onWake() override;
  std::string typeName() const override { return "Light"; }
  void describe(nlohmann::json& out) const override;
};

}  // namespace engine
