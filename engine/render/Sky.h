#pragma once
// The sky behind every camera that clears to the sky, the ambient light and the distance
// fog. A sky material is a vertical gradient (top, horizon, bottom) with an optional sun
// glow towards the main light, or a texture wrapped around the view (longitude across,
// latitude up). The settings belong to the current engine, so each test starts clean.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace engine {

struct SkyMaterial {
  std::string name = "sky";
  Color top{0.23f, 0.45f, 0.78f, 1};
  Color horizon{0.72f, 0.82f, 0.92f, 1};
  Color bottom{0.42f, 0.42f, 0.40f, 1};
  /// Larger values keep the horizon colour in a thinner band (1 = linear blend).
  float horizonSharpness = 2.5f;
  /// Glow around the direction the main light comes from (black: none).
  Color sunColor{1.0f, 0.95f, 0.8f, 1};
  /// Angular size of the sun disc in degrees (0: no disc).
  float sunSize = 2.5f;
  /// Clouds overhead: how much of the cloud layer shows (0: a clear sky) and its colour.
  float cloudCover = 0;
  Color cloudColor{1, 1, 1, 1};
  /// Brightness of the stars (0: none).
  float stars = 0;
  /// When set, drawn instead of the gradient.
  TextureRef texture;

  /// A sky of one of the looks by name: "clear_day", "sunset", "overcast", "night",
  /// "dawn", "desert", "storm", "arctic", "dusk". An unknown name logs and gives "clear_day".
  static std::shared_ptr<SkyMaterial> preset(std::string_view look);
  /// The names preset() knows.
  static const std::vector<std::string>& presetNames();
  /// A sky wrapped from a texture.
  static std::shared_ptr<SkyMaterial> fromTexture(TextureRef texture, std::string name = "texture sky");
};

using SkyMaterialRef = std::shared_ptr<SkyMaterial>;

/// Distance fog: exponential squared, density per unit (0.01 reaches half strength near 83 units).
struct Fog {
  bool enabled = false;
  Color color{0.7f, 0.78f, 0.86f, 1};
  float density = 0.01f;
};

/// Facade over the current engine's sky, ambient light and fog.
struct Sky {
  /// Sets the sky material (null: cameras that clear to the sky use their background colour).
  static void setMaterial(SkyMaterialRef material);
  static const SkyMaterialRef& material();
  /// Light that reaches every surface regardless of direction.
  static void setAmbient(Color c);
  static Color ambient();
  static Fog& fog();
  /// Sets a preset sky together with the ambient light and fog colour that suit it.
  static void applyPreset(std::string_view look);
};

/// A place that brings its own sky: while its object is active, cameras draw `sky` instead of
/// the scene's sky material (which stays set, so the level's choice still reads back). For a
/// place whose light does not match the sky its levels share, such as a harbour at dusk.
class PlaceSky : public Component {
 public:
  SkyMaterialRef sky;
  void onEnable() override;
  void onDisable() override;
  void onDestroy() override { onDisable(); }
  std::string typeName() const override { return "PlaceSky"; }
};

}  // namespace engine
