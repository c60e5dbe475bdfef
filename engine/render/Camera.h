#pragma once
// A view into the scene. Every enabled camera draws each frame, in ascending depth (equal
// depths in creation order), so a weapon camera of higher depth that clears only depth
// draws the weapon over the view camera's picture. A camera draws the objects whose layer
// is in its culling mask. It looks along its object's +Z with +Y up.

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ray.h"
#include "engine/core/Math.h"

namespace engine {

enum class CameraClear {
  Sky,         // the sky material (or the background colour when there is no sky)
  SolidColor,  // the background colour
  DepthOnly,   // keep the picture of the cameras before, clear depth: draws on top
  Nothing,     // keep colour and depth
};

class Camera : public Component {
 public:
  /// Vertical field of view in degrees (clamped to 1..179 when used); may change every frame.
  float fieldOfView = 60;
  float nearClip = 0.1f;
  float farClip = 1000;
  /// Drawing order: lower depth first.
  float depth = 0;
  /// Bit n set: draws objects of layer n.
  std::uint32_t cullingMask = 0xFFFFFFFFu;
  CameraClear clear = CameraClear::Sky;
  Color background{0.19f, 0.3f, 0.47f, 1};
  /// Part of the screen it draws to, in 0..1 (x, y from the bottom left).
  Rect viewport{0, 0, 1, 1};

  /// The first enabled camera, on an active object, tagged "MainCamera"; nullptr when none.
  static Camera* main();
  /// Every enabled camera on an active object, in drawing order.
  static std::vector<Camera*> all();

  /// Whether objects of this layer (0..31) are drawn by this camera.
  bool drawsLayer(int layer) const { return layer >= 0 && layer < 32 && (cullingMask >> layer) & 1u; }
  /// Sets or clears one layer in the culling mask.
  void setLayerDrawn(int layer, bool on);

  /// Size in pixels of the part of the screen it draws to.
  float pixelWidth() const;
  float pixelHeight() const;
  float aspect() const;
  /// World to eye space (GL convention: the eye looks along -Z).
  glm::mat4 viewMatrix() const;
  /// Eye to clip space for this camera's aspect (or the one given when > 0).
  glm::mat4 projectionMatrix(float aspectOverride = 0) const;

  /// The ray from the camera through a screen pixel (origin bottom left), starting on the near plane.
  Ray screenPointToRay(vec2 pixel) const;
  /// The ray through a viewport point (0..1 on both axes).
  Ray viewportPointToRay(vec2 point) const;
  /// The world point at screen pixel (x, y) and `z` units in front of the camera.
  vec3 screenToWorldPoint(vec3 pixelAndDistance) const;
  /// Screen pixel (x, y) of a world point and its distance in front of the camera (z; negative behind).
  vec3 worldToScreenPoint(vec3 world) const;

  void onWake() override;
  std::string typeName() const override { return "Camera"; }
  void describe(nlohmann::json& out) const override;
};

}  // namespace engine
