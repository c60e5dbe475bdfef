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

/// How a picture's pixels lie, worked out once per picture: whether it is one colour
/// throughout, and on a grid of square cells which are clear, opaque, solid or a mix. A large
/// picture (a scope's mask, a full-screen backdrop) is then drawn cell by cell: its clear
/// cells not at all, its opaque ones without blending, its solid ones as flat colour with
/// nothing sampled, so a software renderer neither shades nor reads the pixels they would leave
/// as they are, and fills the solid ones as it clears. A cell counts the texels one step beyond
/// its edges too, which the bilinear filter blends into its border.
struct PictureLayout {
  enum Cell : std::uint8_t { Clear, Mixed, Opaque, Solid };  // Solid: opaque, and every texel the same
  bool opaque = false;   // every pixel's alpha is 1
  bool uniform = false;  // every pixel is `colour`
  Color colour;
  int cellSize = 0;  // texels per cell side; 0: no grid
  int cols = 0, rows = 0;
  std::vector<Cell> cells;              // row after row, the bottom row first
  std::vector<std::uint32_t> solidRgba;  // each solid cell's texel, its four bytes as they lie; 0 elsewhere

  Cell at(int col, int row) const { return cells[index(col, row)]; }
  std::uint32_t rgbaAt(int col, int row) const { return solidRgba[index(col, row)]; }

 private:
  std::size_t index(int col, int row) const { return static_cast<std::size_t>(row * cols + col); }
};

/// The layout of a texture's pixels (a grid only for pictures of at least 64 pixels a side).
PictureLayout layoutOf(const Texture& texture);

/// Where 2D triangles go.
class GlUiTarget {
 public:
  virtual ~GlUiTarget() = default;
  /// Draws a list of triangles (three vertices each) with a texture (null: white). `opaque`:
  /// the caller knows every pixel they cover ends opaque, so nothing needs blending.
  virtual void drawTriangles(const std::vector<UiVertex>& vertices, const TextureRef& texture, bool opaque = false) = 0;
  virtual const TextureRef& whiteTexture() const = 0;
  /// The layout of a texture's pixels, kept while they stay the same. Without one (the
  /// default), pictures are drawn whole.
  virtual const PictureLayout& layout(const TextureRef& texture) {
    (void)texture;
    static const PictureLayout none;
    return none;
  }
};

/// The canvases of the UI system, back to front: those drawn under the overlay, or (aboveOverlay) over it.
void drawCanvases(GlUiTarget& target, bool aboveOverlay = false);
/// The overlay's records of this frame, in the order they were made (the topmost layer's, or the others).
void drawOverlayRecords(GlUiTarget& target, bool topmost = false);

}  // namespace engine
