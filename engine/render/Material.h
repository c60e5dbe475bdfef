#pragma once
// How a surface looks: a colour, an optional main texture (swappable at any time), lit or
// unlit, opaque or transparent, and an emissive colour added after lighting. Materials are
// shared between renderers through MaterialRef; changing one changes every renderer that
// uses it (MeshRenderer::ownMaterial() makes a private copy first).

#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace engine {

class Material {
 public:
  Material() = default;
  explicit Material(Color c, std::string n = "material") : name(std::move(n)), color(c) {}

  /// A lit, opaque material of one colour.
  static std::shared_ptr<Material> makeLit(Color c, std::string name = "material");
  /// An unlit material (full colour whatever the light).
  static std::shared_ptr<Material> makeUnlit(Color c, std::string name = "unlit");
  /// A lit, transparent material; the alpha comes from the colour.
  static std::shared_ptr<Material> makeGlass(Color c, std::string name = "glass");
  /// A copy (the texture stays shared).
  std::shared_ptr<Material> clone() const { return std::make_shared<Material>(*this); }

  std::string name = "material";
  /// Base colour; alpha below 1 shows only when `transparent` is set.
  Color color = Color::white();
  /// The main texture, multiplied with the colour; null: none.
  TextureRef mainTexture;
  /// Texture repeats over the mesh's uvs.
  vec2 textureScale{1.0f};
  /// Drawn after the opaque surfaces, back to front, blended by alpha, without writing depth.
  bool transparent = false;
  /// Ignores lights and fog's darkening: the colour shows as it is (fog still applies).
  bool unlit = false;
  /// Added after lighting (black: none).
  Color emission = Color::black();
  /// Drawn from both sides (for thin shards and planes seen from below).
  bool doubleSided = false;
  /// Shininess of a simple highlight, 0 (none) .. 1 (glassy).
  float specular = 0;
};

using MaterialRef = std::shared_ptr<Material>;

}  // namespace engine
