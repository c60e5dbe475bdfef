#pragma once
// Drawing the UI model and the overlay's records as textured triangles in screen pixels
// (origin bottom-left). The GL back end is the target; the layout work here needs no GL.

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace engine {

struct UiVertex {
  float pos[2];
  float uv[2];
  std::uint8_t color[4];
};

/// Where 2D triangles go.
class GlUiTarget {
 public:
  virtual ~GlUiTarget() = default;
  /// Draws a list of triangles (three vertices each) with a texture (null: white).
  virtual void drawTriangles(const std::vector<UiVertex>& vertices, const TextureRef& texture) = 0;
  virtual const TextureRef& whiteTexture() const = 0;
};

/// The canvases of the UI system, back to front: those drawn under the overlay, or (aboveOverlay) over it.
void drawCanvases(GlUiTarget& target, bool aboveOverlay = false);
/// The overlay's records of this frame, in the order they were made (the topmost layer's, or the others).
void drawOverlayRecords(GlUiTarget& target, bool topmost = false);

}  // namespace engine
