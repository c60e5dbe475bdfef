#pragma once
// A picture on a canvas: a texture or a sprite (a sprite wins when both are set), tinted
// by the colour, optionally filled radially (a ring that grows clockwise from the top).

#include "engine/render/Texture.h"
#include "engine/ui/Graphic.h"

namespace engine {

enum class FillMethod { None, Radial360 };

class Image : public Graphic {
 public:
  TextureRef texture;
  SpriteRef sprite;
  FillMethod fillMethod = FillMethod::None;
  bool fillClockwise = true;

  /// The filled part, 0..1 (1: all of it).
  float fillAmount() const { return fillAmount_; }
  /// Sets the filled part, clamped to 0..1.
  void setFillAmount(float amount);
  /// The texture to draw (the sprite's when there is one), or nullptr for a plain colour.
  Texture* drawTexture() const;

  std::string typeName() const override { return "Image"; }
  void describe(nlohmann::json& out) const override;

 private:
  float fillAmount_ = 1;
};

}  // namespace engine
