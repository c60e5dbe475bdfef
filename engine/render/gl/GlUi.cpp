/*
 * Turns the UI's canvas graphics and the overlay's commands into textured, tinted triangles for a
 * GlUiTarget. drawCanvases and drawOverlayRecords each make a Painter for one pass and feed it
 * items in list order; it batches vertices until the texture changes. Large pictures are cut up by
 * a PictureLayout, the grid layoutOf works out from a texture's pixels, so that clear areas are
 * skipped and opaque ones go out in draws of their own. Later items must cover earlier ones, so a
 * draw that bypasses the batch has to flush it first.
 */
#include "engine/render/gl/GlUi.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

#include "engine/core/GameObject.h"
#include "engine/render/Font.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Overlay.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

namespace engine {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Clamps to 0..1 and rounds to the nearest step, so 0.5 gives 128 and an alpha from about 0.998 up
// already counts as 255.
std::uint8_t byte(float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }
Color times(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// Pictures drawn over fewer screen pixels than this are drawn whole: their cells would not pay.
constexpr float kCellsFrom = 128 * 128;

// Collects triangles and hands them over whenever the texture changes.
class Painter {
 public:
  explicit Painter(GlUiTarget& t) : target_(t) {}
  // Sends the last batch, which no texture change would push out. The target is held by reference
  // and so must outlive the Painter.
  ~Painter() { flush(); }

  void vertex(vec2 p, vec2 uv, const Color& c) { vertexInto(v_, p, uv, c); }
  // Must come before the vertices that need the texture, since a batch is drawn whole with
  // texture_. Null and the white texture compare as the same, so flat shapes that follow each
  // other share a batch.
  void use(const TextureRef& t) {
    const TextureRef& want = t ? t : target_.whiteTexture();
    if (want != texture_) {
      flush();
      texture_ = want;
    }
  }
  // Appends to the current batch under whatever texture use() chose last; an invisible or empty
  // rectangle adds nothing.
  void quad(Rect r, vec2 uv0, vec2 uv1, const Color& c) {
    if (c.a <= 0 || r.width <= 0 || r.height <= 0) return;
    quadInto(v_, r, uv0, uv1, c);
  }
  // A texture (null: white) stretched over a rectangle: a picture of one colour is drawn flat,
  // a large one cell by cell (see PictureLayout).
  void picture(const TextureRef& t, Rect r, vec2 uv0, vec2 uv1, const Color& c) {
    if (c.a <= 0 || r.width <= 0 || r.height <= 0) return;
    const TextureRef& tex = t ? t : target_.whiteTexture();
    const PictureLayout& layout = target_.layout(tex);
    // The texture's one colour moves into the tint and the white texture takes its place, so the
    // picture can join a batch of flat shapes and its texture coordinates no longer matter.
    if (layout.uniform) {
      use(nullptr);
      quad(r, {0, 0}, {1, 1}, times(c, layout.colour));
      return;
    }
    use(tex);
    const float tw = static_cast<float>(tex->width()), th = static_cast<float>(tex->height());
    const vec2 t0 = uv0 * vec2(tw, th), t1 = uv1 * vec2(tw, th);  // the texels it covers
    // Cells only where they pay, and where each screen pixel samples the full-size texels:
    // seen smaller, the mipmaps would blend texels from beyond a cell's border.
    const bool cells = layout.cellSize > 0 && r.width * r.height >= kCellsFrom && uv0.x >= 0 && uv0.y >= 0 &&
                       uv1.x <= 1 && uv1.y <= 1 && t1.x > t0.x && t1.y > t0.y && r.width >= (t1.x - t0.x) * 0.999f &&
                       r.height >= (t1.y - t0.y) * 0.999f;
    if (!cells) return quad(r, uv0, uv1, c);
    // The opaque and solid lists below go straight to the target, so what was batched earlier has
    // to be drawn first or it would land on top of this picture.
    flush();
    const bool opaqueShows = byte(c.a) == 255;
    const float cs = static_cast<float>(layout.cellSize);
    // The range is half open and takes in partly covered cells: with 32-texel cells and texels 40
    // to 100, col0 is 1 and col1 is 4, so columns 1 to 3 are visited.
    const int col0 = std::max(0, static_cast<int>(t0.x / cs)), col1 = std::min(layout.cols, static_cast<int>(std::ceil(t1.x / cs)));
    const int row0 = std::max(0, static_cast<int>(t0.y / cs)), row1 = std::min(layout.rows, static_cast<int>(std::ceil(t1.y / cs)));
    const auto kind = [&](int col, int row) {
      // A translucent tint makes opaque texels see-through, so these cells must be blended like
      // mixed ones. Solid cells keep their kind and are sorted by tint further down.
      const PictureLayout::Cell k = layout.at(col, row);
      return k == PictureLayout::Opaque && !opaqueShows ? PictureLayout::Mixed : k;
    };
    // Runs of like cells (solid ones of one colour) along each row, cut to the texels drawn and
    // mapped to the screen.
    for (int row = row0; row < row1; ++row) {
      const float y0 = std::max(t0.y, row * cs), y1 = std::min(t1.y, (row + 1) * cs);
      for (int col = col0; col < col1;) {
        const PictureLayout::Cell k = kind(col, row);
        const std::uint32_t rgba = layout.rgbaAt(col, row);
        int end = col + 1;
        while (end < col1 && kind(end, row) == k && layout.rgbaAt(end, row) == rgba) ++end;
        if (k != PictureLayout::Clear) {
          const float x0 = std::max(t0.x, col * cs), x1 = std::min(t1.x, end * cs);
          // Maps the run's share of the texel range to the same share of the rectangle: with
          // texels 0 to 256 shown 512 pixels wide, the run from 32 to 64 starts 64 pixels in and
          // is 64 wide.
          const Rect part{r.x + (x0 - t0.x) / (t1.x - t0.x) * r.width, r.y + (y0 - t0.y) / (t1.y - t0.y) * r.height,
                          (x1 - x0) / (t1.x - t0.x) * r.width, (y1 - y0) / (t1.y - t0.y) * r.height};
          const vec2 uv0{x0 / tw, y0 / th}, uv1{x1 / tw, y1 / th};
          if (k == PictureLayout::Solid) {
            const auto channel = [&](int i) { return static_cast<float>((rgba >> (8 * i)) & 0xffu) / 255.0f; };
            // Solid cells are fully opaque in the texture, so the tint's alpha alone decides
            // between the two lists.
            quadInto(opaqueShows ? solid_ : solidBlended_, part, uv0, uv1, times(c, {channel(0), channel(1), channel(2), channel(3)}));
          } else {
            quadInto(k == PictureLayout::Opaque ? opaque_ : v_, part, uv0, uv1, c);
          }
        }
        col = end;
      }
    }
    // The cells do not overlap, so these lists can go out in any order among themselves. Mixed
    // cells stay in v_ under texture_ and are drawn with the next flush, still ahead of later
    // items.
    if (!opaque_.empty()) target_.drawTriangles(opaque_, texture_, true);
    if (!solid_.empty()) target_.drawTriangles(solid_, target_.whiteTexture(), true);
    if (!solidBlended_.empty()) target_.drawTriangles(solidBlended_, target_.whiteTexture());
    opaque_.clear();
    solid_.clear();
    solidBlended_.clear();
  }
  // The part of a rectangle swept from the top, clockwise (or not), by `amount` of a turn.
  void radial(Rect r, vec2 uv0, vec2 uv1, const Color& c, float amount, bool clockwise) {
    amount = std::clamp(amount, 0.0f, 1.0f);
    if (amount <= 0 || c.a <= 0) return;
    if (amount >= 1) return quad(r, uv0, uv1, c);
    const vec2 centre = r.center();
    const float hw = r.width / 2, hh = r.height / 2;
    const auto edge = [&](float ang) {
      const vec2 d(std::cos(ang), std::sin(ang));
      const float t = std::min(std::abs(d.x) > 1e-6f ? hw / std::abs(d.x) : 1e9f, std::abs(d.y) > 1e-6f ? hh / std::abs(d.y) : 1e9f);
      return centre + d * t;
    };
    const auto uvAt = [&](vec2 p) {
      return vec2(uv0.x + (uv1.x - uv0.x) * (p.x - r.x) / r.width, uv0.y + (uv1.y - uv0.y) * (p.y - r.y) / r.height);
    };
    // Angles are kept relative to the start, negative when clockwise. A quarter turn clockwise
    // sweeps -pi/2 and ends at the middle of the right side.
    const float start = kPi / 2, sweep = amount * 2 * kPi * (clockwise ? -1.0f : 1.0f);
    // Steps of at most 1/64 turn, plus the rectangle's corners so its edges stay straight.
    std::vector<float> angles{0.0f};
    const int steps = std::max(1, static_cast<int>(std::ceil(amount * 64)));
    for (int i = 1; i <= steps; ++i) angles.push_back(sweep * static_cast<float>(i) / steps);
    // Each corner is wrapped into the sweep's direction and kept only if the sweep passes it. In a
    // square swept a quarter clockwise, the top right corner lies at -pi/4 and is added, while the
    // top left wraps to -7pi/4 and is left out.
    for (float corner : {std::atan2(hh, hw), std::atan2(hh, -hw), std::atan2(-hh, -hw), std::atan2(-hh, hw)}) {
      float rel = corner - start;  // the corner's angle relative to the start, in the sweep's direction
      while (clockwise ? rel > 0 : rel < 0) rel += clockwise ? -2 * kPi : 2 * kPi;
      while (clockwise ? rel <= -2 * kPi : rel >= 2 * kPi) rel += clockwise ? 2 * kPi : -2 * kPi;
      if (std::abs(rel) < std::abs(sweep)) angles.push_back(rel);
    }
    // Sorting by size puts the angles in sweep order for either sign, so neighbours form the fan's
    // triangles. A corner that coincides with a step only adds a triangle without area.
    std::sort(angles.begin(), angles.end(), [&](float a, float b) { return std::abs(a) < std::abs(b); });
    for (std::size_t i = 0; i + 1 < angles.size(); ++i) {
      const vec2 p0 = edge(start + angles[i]), p1 = edge(start + angles[i + 1]);
      vertex(centre, uvAt(centre), c);
      vertex(p0, uvAt(p0), c);
      vertex(p1, uvAt(p1), c);
    }
  }
  void text(std::string_view s, float size, Rect r, TextAnchor a, bool wrap, const Color& c) {
    Font* font = Font::defaultFont();
    if (!font || s.empty() || c.a <= 0) return;
    // The anchor's value counts along rows of three, so 4 gives column 1 and row 1, which become
    // the alignment fractions 0.5 and 0.5.
    const int col = static_cast<int>(a) % 3, row = static_cast<int>(a) / 3;
    glyphs_.clear();
    font->layout(s, size, r, col * 0.5f, row * 0.5f, wrap, glyphs_);
    use(font->atlas());
    for (const GlyphQuad& g : glyphs_) quad(g.rect, g.uv0, g.uv1, c);
  }
  // Draws the pending vertices with the texture they were collected for, so it has to run before
  // texture_ changes. An empty batch causes no draw.
  void flush() {
    if (!v_.empty()) target_.drawTriangles(v_, texture_);
    v_.clear();
  }

 private:
  static void vertexInto(std::vector<UiVertex>& out, vec2 p, vec2 uv, const Color& c) {
    out.push_back({{p.x, p.y}, {uv.x, uv.y}, {byte(c.r), byte(c.g), byte(c.b), byte(c.a)}});
  }
  // Two triangles sharing the diagonal from (x, y), which gets uv0, to the opposite corner, which
  // gets uv1.
  static void quadInto(std::vector<UiVertex>& out, Rect r, vec2 uv0, vec2 uv1, const Color& c) {
    const vec2 a(r.x, r.y), b(r.x + r.width, r.y), d(r.x + r.width, r.y + r.height), e(r.x, r.y + r.height);
    vertexInto(out, a, uv0, c);
    vertexInto(out, b, {uv1.x, uv0.y}, c);
    vertexInto(out, d, uv1, c);
    vertexInto(out, a, uv0, c);
    vertexInto(out, d, uv1, c);
    vertexInto(out, e, {uv0.x, uv1.y}, c);
  }

  GlUiTarget& target_;
  // v_ is the running batch for texture_; the other three are filled and emptied within one
  // picture() call and are members so that their memory is reused.
  std::vector<UiVertex> v_, opaque_, solid_, solidBlended_;
  std::vector<GlyphQuad> glyphs_;
  TextureRef texture_;
};

// Texture coordinates of a sprite's region (or of the whole texture).
void spriteUv(const Image& img, vec2& uv0, vec2& uv1) {
  uv0 = {0, 0};
  uv1 = {1, 1};
  // A region without area falls back to the whole texture. A region at x 64, 32 wide, in a
  // 256-texel texture gives u from 0.25 to 0.375.
  if (img.sprite && img.sprite->texture && img.sprite->region.width > 0 && img.sprite->region.height > 0) {
    const Texture& t = *img.sprite->texture;
    const Rect& g = img.sprite->region;
    uv0 = {g.x / static_cast<float>(t.width()), g.y / static_cast<float>(t.height())};
    uv1 = {(g.x + g.width) / static_cast<float>(t.width()), (g.y + g.height) / static_cast<float>(t.height())};
  }
}

}  // namespace

// Classifies a texture by reading its pixels as four bytes each, first as a whole and then cell by
// cell. When there are fewer pixels than the size calls for, the result stays as
// default-constructed.
PictureLayout layoutOf(const Texture& texture) {
  PictureLayout out;
  const int w = texture.width(), h = texture.height();
  const std::vector<std::uint8_t>& px = texture.pixels();
  if (w <= 0 || h <= 0 || px.size() < static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4) return out;
  out.opaque = out.uniform = true;
  for (std::size_t i = 0; i < px.size(); i += 4) {
    out.opaque = out.opaque && px[i + 3] == 255;
    out.uniform = out.uniform && std::equal(px.begin() + static_cast<std::ptrdiff_t>(i),
                                            px.begin() + static_cast<std::ptrdiff_t>(i + 4), px.begin());
  }
  if (out.uniform) out.colour = {px[0] / 255.0f, px[1] / 255.0f, px[2] / 255.0f, px[3] / 255.0f};
  // Uniform textures are drawn flat and small ones whole, so neither gets a grid.
  if (out.uniform || std::min(w, h) < 64) return out;
  // About 32 cells along the longer side, none under 8 texels.
  const int cs = std::max(8, (std::max(w, h) + 31) / 32);
  out.cellSize = cs;
  // Rounded up, so the last column and row may be partial: 100 by 70 texels with 8-texel cells
  // make 13 columns and 9 rows.
  out.cols = (w + cs - 1) / cs;
  out.rows = (h + cs - 1) / cs;
  const std::size_t count = static_cast<std::size_t>(out.cols) * static_cast<std::size_t>(out.rows);
  out.cells.resize(count);
  // Cells that are not Solid keep 0 here, so colour does not set them apart when picture() joins
  // runs.
  out.solidRgba.assign(count, 0);
  const auto texel = [&](int x, int y) {  // textures repeat, so the filter reaches round the edges
    // Adding w before the second remainder handles negatives: in a width of 256, -1 becomes 255
    // and 256 becomes 0.
    x = (x % w + w) % w;
    y = (y % h + h) % h;
    std::uint32_t v = 0;
    // Copies the bytes in memory order; on a little-endian machine red ends up lowest and alpha
    // highest, as alphaOf and the channel shifts in picture() expect.
    std::memcpy(&v, px.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 4, 4);
    return v;
  };
  const auto alphaOf = [](std::uint32_t v) { return static_cast<std::uint8_t>(v >> 24); };
  for (int row = 0; row < out.rows; ++row)
    for (int col = 0; col < out.cols; ++col) {
      bool any = false, all = true, same = true;
      const std::uint32_t first = texel(col * cs - 1, row * cs - 1);
      // Looks one texel beyond the cell on every side, because filtering at its border blends in
      // the neighbours. With 8-texel cells, column 1 covers 8 to 15 but reads 7 to 16. Without
      // this margin, skipped or flat cells could show seams.
      for (int y = row * cs - 1; y <= std::min(h, (row + 1) * cs); ++y)
        for (int x = col * cs - 1; x <= std::min(w, (col + 1) * cs); ++x) {
          const std::uint32_t v = texel(x, y);
          any = any || alphaOf(v) > 0;
          all = all && alphaOf(v) == 255;
          same = same && v == first;
        }
      const std::size_t i = static_cast<std::size_t>(row * out.cols + col);
      // Solid is reached only when every texel read has alpha 255, so a cell of one translucent
      // colour counts as Mixed.
      out.cells[i] = !any ? PictureLayout::Clear : !all ? PictureLayout::Mixed : same ? PictureLayout::Solid : PictureLayout::Opaque;
      if (out.cells[i] == PictureLayout::Solid) out.solidRgba[i] = first;
    }
  return out;
}

// Draws one of two passes, picked by the canvas's aboveOverlay flag; items without a canvas belong
// to the false pass. Graphics that are neither Image nor Text draw nothing.
void drawCanvases(GlUiTarget& target, bool aboveOverlay) {
  Painter p(target);
  for (const UiSystem::DrawItem& item : UiSystem::current().drawList()) {
    if ((item.canvas && item.canvas->aboveOverlay) != aboveOverlay) continue;
    if (auto* img = dynamic_cast<const Image*>(item.graphic)) {
      // The sprite's texture takes precedence over the image's own.
      const TextureRef tex = img->sprite && img->sprite->texture ? img->sprite->texture : img->texture;
      vec2 uv0, uv1;
      spriteUv(*img, uv0, uv1);
      if (img->fillMethod == FillMethod::Radial360) {
        // radial() only adds vertices, so the texture has to be chosen here, whereas picture()
        // does that itself.
        p.use(tex);
        p.radial(item.rect, uv0, uv1, item.color, img->fillAmount(), img->fillClockwise);
      } else {
        p.picture(tex, item.rect, uv0, uv1, item.color);
      }
    } else if (auto* text = dynamic_cast<const Text*>(item.graphic)) {
      const float scale = item.canvas ? item.canvas->scaleFactor() : 1.0f;
      p.text(text->text, static_cast<float>(text->fontSize) * scale, item.rect, text->alignment, text->wordWrap, item.color);
    }
  }
}

// Draws either the topmost commands or the ordinary ones, in the order they are stored, through a
// Painter of its own.
void drawOverlayRecords(GlUiTarget& target, bool topmost) {
  Painter p(target);
  for (const OverlayCommand& c : topmost ? Overlay::topmostCommands() : Overlay::commands()) {
    const Rect r = Overlay::toScreen(c.rect);
    switch (c.kind) {
      case OverlayCommand::Kind::Texture: {
        if (!c.texture) break;
        const float ta = static_cast<float>(c.texture->width()) / static_cast<float>(std::max(1, c.texture->height()));
        const float ra = r.height > 0 ? r.width / r.height : 1;
        Rect dst = r;
        vec2 uv0(0, 0), uv1(1, 1);
        // Shrinks one side and centres the result: a 200 by 100 texture in a 100 by 100 rectangle
        // becomes 50 high and moves by 25. Modes other than fit and crop stretch over the full
        // rectangle.
        if (c.scaleMode == ScaleMode::ScaleToFit) {
          if (ta > ra) {
            dst.height = r.width / ta;
            dst.y += (r.height - dst.height) / 2;
          } else {
            dst.width = r.height * ta;
            dst.x += (r.width - dst.width) / 2;
          }
        } else if (c.scaleMode == ScaleMode::ScaleAndCrop) {
          // Crops by narrowing the texture coordinates and leaves the rectangle alone: for the
          // same sizes keep is 0.5, so u runs from 0.25 to 0.75.
          if (ta > ra) {
            const float keep = ra / ta;
            uv0.x = (1 - keep) / 2;
            uv1.x = 1 - uv0.x;
          } else {
            const float keep = ta / ra;
            uv0.y = (1 - keep) / 2;
            uv1.y = 1 - uv0.y;
          }
        }
        p.picture(c.texture, dst, uv0, uv1, c.color);
        break;
      }
      case OverlayCommand::Kind::Box:
      case OverlayCommand::Kind::Label: {
        // A background texture replaces the background colour; both are tinted by the command's
        // colour.
        if (c.style.background) {
          p.picture(c.style.background, r, {0, 0}, {1, 1}, c.color);
        } else if (c.style.backgroundColor.a > 0) {
          p.use(nullptr);
          p.quad(r, {0, 0}, {1, 1}, times(c.style.backgroundColor, c.color));
        }
        // Boxes keep their text off the edges.
        const Rect inner = c.kind == OverlayCommand::Kind::Box ? Rect{r.x + 4, r.y + 3, r.width - 8, r.height - 6} : r;
        p.text(c.text, static_cast<float>(c.style.fontSize), inner, c.style.alignment, c.style.wordWrap, c.textColor());
        break;
      }
    }
  }
}

}  // namespace engine
