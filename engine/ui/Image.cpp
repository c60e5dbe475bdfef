/*
 * Holds an image's fill and picks the texture it shows.
 */
#include "engine/ui/Image.h"

#include <cmath>
#include <nlohmann/json.hpp>

namespace engine {

// NaN and both infinities become 0, so an infinite amount empties the picture.
void Image::setFillAmount(float amount) { fillAmount_ = std::isfinite(amount) ? clamp01(amount) : 0.0f; }

Texture* Image::drawTexture() const {
  // A sprite without a texture falls through to the image's own.
  if (sprite && sprite->texture) return sprite->texture.get();
  return texture.get();
}

void Image::describe(nlohmann::json& out) const {
  out["color"] = {color.r, color.g, color.b, color.a};
  if (sprite) out["sprite"] = sprite->name;
  else if (texture) out["texture"] = texture->name();
  if (fillMethod == FillMethod::Radial360) out["fillAmount"] = fillAmount_;
}

}  // namespace engine
