// menuart: draws the pictures of the screens around a level as PNG files: button skins,
// panels, icons, the loading bar, the bottle, backgrounds, the maker's mark, the game's
// title picture, the eight mode pictures and the three weapon finishes. Everything is
// drawn here from shapes, gradients, noise and a font; nothing is downloaded.
//
//   menuart OUTDIR FONT.ttf     writes OUTDIR/<name>.png

#include <stb/stb_image_write.h>
#include <stb/stb_truetype.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// [SECTION] Colours and a canvas with soft-edged shapes

struct Rgba {
  // Channels are meant to lie in 0..1 but are not clamped here; writePng does that at the end.
  // Alpha defaults to opaque, so a transparent colour has to say so explicitly.
  float r = 0, g = 0, b = 0, a = 1;
};

Rgba rgb(float r, float g, float b, float a = 1) { return {r, g, b, a}; }
// Alpha is interpolated along with the colour, and t is not clamped: a value outside 0..1 goes
// beyond the two ends.
Rgba mix(Rgba x, Rgba y, float t) {
  return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
}
// Scales the colour only. A factor below 1 darkens and leaves the transparency as it was.
Rgba shade(Rgba c, float f) { return {c.r * f, c.g * f, c.b * f, c.a}; }
// The white it moves towards carries c's own alpha, so mixing changes the colour but not the
// transparency.
Rgba lighten(Rgba c, float t) { return mix(c, rgb(1, 1, 1, c.a), t); }
Rgba alpha(Rgba c, float a) { return {c.r, c.g, c.b, a}; }

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
// An S-shaped step from 0 at e0 to 1 at e1, flat at both ends. The two edges must differ because
// their distance is the divisor. For example, smooth(0, 1, 0.25) is 0.0625 * 2.5, about 0.156.
float smooth(float e0, float e1, float x) {
  const float t = clamp01((x - e0) / (e1 - e0));
  return t * t * (3 - 2 * t);
}

/// Value noise in 0..1, smooth, repeating every 256 cells.
float noise(float x, float y, int seed = 0) {
  // Gives each lattice point a fixed pseudo-random value in 0..1. Masking with 255 makes the
  // pattern repeat and also maps negative cells, so -1 becomes 255. The arithmetic is unsigned
  // because its overflow has to wrap.
  auto hash = [seed](int i, int j) {
    std::uint32_t h = static_cast<std::uint32_t>(i & 255) * 374761393u + static_cast<std::uint32_t>(j & 255) * 668265263u +
                      static_cast<std::uint32_t>(seed) * 982451653u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>((h ^ (h >> 16)) & 0xFFFF) / 65535.0f;
  };
  // A plain cast would round towards zero; floor keeps the fraction within 0..1 for negative
  // coordinates too.
  const int i = static_cast<int>(std::floor(x)), j = static_cast<int>(std::floor(y));
  const float fx = x - static_cast<float>(i), fy = y - static_cast<float>(j);
  // These weights have zero slope at the cell borders, so neighbouring cells join without a
  // visible crease.
  const float u = fx * fx * (3 - 2 * fx), v = fy * fy * (3 - 2 * fy);
  const float a = hash(i, j), b = hash(i + 1, j), c = hash(i, j + 1), d = hash(i + 1, j + 1);
  // Bilinear blend of the four corners, multiplied out. At u = v = 1 everything cancels except d,
  // the far corner.
  return a + (b - a) * u + (c - a) * v + (a - b - c + d) * u * v;
}
// Adds layers of noise, each with half the weight and about twice the detail of the one before,
// and its own seed. Dividing by the summed weights (0.9375 for four octaves) keeps the result in
// 0..1, which the thresholds in finishCamo rely on.
float fbm(float x, float y, int seed, int octaves = 4) {
  float sum = 0, amp = 0.5f, total = 0;
  for (int o = 0; o < octaves; ++o) {
    sum += amp * noise(x, y, seed + o * 17);
    total += amp;
    // With a factor slightly off 2, the cell borders of successive octaves do not keep falling on
    // the same lines.
    x *= 2.03f;
    y *= 2.03f;
    amp *= 0.5f;
  }
  return sum / total;
}

/// Straight-alpha pixels, y down from the top. Shapes take pixel coordinates and blend
/// "over" by a coverage that is soft across one pixel at their edges.
class Canvas {
 public:
  // A canvas starts fully transparent unless a fill is given, so whatever no shape touches stays
  // see-through in the PNG.
  Canvas(int w, int h, Rgba fill = rgb(0, 0, 0, 0)) : w_(w), h_(h), px_(static_cast<std::size_t>(w * h), fill) {}
  int w() const { return w_; }
  int h() const { return h_; }
  // Rows are stored one after another and nothing is checked: x and y must lie inside the canvas.
  // paint clips its box before calling this.
  Rgba& at(int x, int y) { return px_[static_cast<std::size_t>(y * w_ + x)]; }

  /// Blends `colour(x, y)` over every pixel of the box by `coverage(x, y)` (0..1), at pixel centres.
  void paint(float x0, float y0, float x1, float y1, const std::function<float(float, float)>& coverage,
             const std::function<Rgba(float, float)>& colour) {
    // The box grows by a pixel on each side because soft edges reach half a pixel beyond the
    // shape, and is then clipped to the canvas. Shapes may therefore hang over the border, or miss
    // the canvas altogether.
    const int ix0 = std::max(0, static_cast<int>(std::floor(x0)) - 1), iy0 = std::max(0, static_cast<int>(std::floor(y0)) - 1);
    const int ix1 = std::min(w_, static_cast<int>(std::ceil(x1)) + 1), iy1 = std::min(h_, static_cast<int>(std::ceil(y1)) + 1);
    for (int y = iy0; y < iy1; ++y)
      for (int x = ix0; x < ix1; ++x) {
        // Shapes are sampled at pixel centres, so column 0 is tested at x = 0.5.
        const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
        // Coverage functions may return plain distances in pixels; the clamp turns them into an
        // edge one pixel wide. With 0.5 - d, a centre on the outline (d = 0) is half covered, and
        // one half a pixel inside is fully covered.
        const float cov = clamp01(coverage(px, py));
        if (cov <= 0) continue;
        Rgba c = colour(px, py);
        // Coverage acts as extra transparency: a half-covered pixel of a colour with alpha 0.8 is
        // blended at 0.4.
        c.a *= cov;
        over(at(x, y), c);
      }
  }
  // This still blends: an opaque colour replaces what was there, while a translucent one lets it
  // show through.
  void fill(const std::function<Rgba(float, float)>& colour) {
    paint(0, 0, static_cast<float>(w_), static_cast<float>(h_), [](float, float) { return 1.0f; }, colour);
  }
  /// A rounded rectangle, `r` its corner radius.
  void roundRect(float x0, float y0, float x1, float y1, float r, const std::function<Rgba(float, float)>& colour) {
    paint(x0, y0, x1, y1, [=](float x, float y) { return 0.5f - roundRectDistance(x, y, x0, y0, x1, y1, r); }, colour);
  }
  void roundRect(float x0, float y0, float x1, float y1, float r, Rgba c) {
    roundRect(x0, y0, x1, y1, r, [c](float, float) { return c; });
  }
  /// The band of width `width` just inside a rounded rectangle's edge.
  void roundFrame(float x0, float y0, float x1, float y1, float r, float width, Rgba c) {
    paint(x0, y0, x1, y1, [=](float x, float y) {
      const float d = roundRectDistance(x, y, x0, y0, x1, y1, r);
      // The first term fades the outer edge and the second the inner one; the smaller wins. With
      // width 3, coverage is one half at d = 0 and at d = -3, and full in between.
      return std::min(0.5f - d, d + width + 0.5f);
    }, [c](float, float) { return c; });
  }
  void disc(float cx, float cy, float radius, const std::function<Rgba(float, float)>& colour) {
    paint(cx - radius, cy - radius, cx + radius, cy + radius,
          [=](float x, float y) { return radius - std::hypot(x - cx, y - cy) + 0.5f; }, colour);
  }
  void disc(float cx, float cy, float radius, Rgba c) { disc(cx, cy, radius, [c](float, float) { return c; }); }
  void ring(float cx, float cy, float r0, float r1, Rgba c) {
    paint(cx - r1, cy - r1, cx + r1, cy + r1, [=](float x, float y) {
      const float d = std::hypot(x - cx, y - cy);
      // r0 is the inner and r1 the outer radius. The smaller of the two edge distances decides, so
      // both rims are soft.
      return std::min(r1 - d + 0.5f, d - r0 + 0.5f);
    }, [c](float, float) { return c; });
  }
  /// A thick line with round ends.
  void line(float ax, float ay, float bx, float by, float width, Rgba c) {
    const float r = width / 2;
    paint(std::min(ax, bx) - r, std::min(ay, by) - r, std::max(ax, bx) + r, std::max(ay, by) + r,
          [=](float x, float y) {
            const float dx = bx - ax, dy = by - ay;
            // Projects the point onto the line and clamps to its ends, which is what makes the
            // ends round. The lower bound on the divisor keeps a line of zero length from dividing
            // by zero; it comes out as a disc.
            const float t = std::clamp(((x - ax) * dx + (y - ay) * dy) / std::max(1e-6f, dx * dx + dy * dy), 0.0f, 1.0f);
            return r - std::hypot(x - (ax + t * dx), y - (ay + t * dy)) + 0.5f;
          },
          [c](float, float) { return c; });
  }
  /// A filled polygon (even-odd), soft at its edges.
  void polygon(const std::vector<std::array<float, 2>>& pts, const std::function<Rgba(float, float)>& colour) {
    // The bounds start inside out so that the first point replaces all four.
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const auto& p : pts) {
      x0 = std::min(x0, p[0]), y0 = std::min(y0, p[1]), x1 = std::max(x1, p[0]), y1 = std::max(y1, p[1]);
    }
    // Capturing the points by reference is enough here, because paint has finished with the
    // function before it returns.
    paint(x0, y0, x1, y1, [&pts](float x, float y) {
      bool inside = false;
      float best = 1e9f;
      // j trails i by one and starts at the last point, so the closing edge is included and
      // callers need not repeat the first point.
      for (std::size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
        const auto& a = pts[i];
        const auto& b = pts[j];
        // Counts the edges crossed to the right of the point; an odd number means inside. An edge
        // counts only if its ends lie on different sides of y, so a horizontal edge is skipped
        // before it could divide by zero, and a corner shared by two edges is not counted twice.
        if ((a[1] > y) != (b[1] > y) && x < (b[0] - a[0]) * (y - a[1]) / (b[1] - a[1]) + a[0]) inside = !inside;
        const float dx = b[0] - a[0], dy = b[1] - a[1];
        const float t = std::clamp(((x - a[0]) * dx + (y - a[1]) * dy) / std::max(1e-6f, dx * dx + dy * dy), 0.0f, 1.0f);
        // Keeps the distance to the nearest edge, measured as in line; the crossing test alone
        // would give hard, jagged borders.
        best = std::min(best, std::hypot(x - (a[0] + t * dx), y - (a[1] + t * dy)));
      }
      // The inside test supplies the sign of the distance: 0.5 on the outline, rising inwards and
      // falling outwards, just as for the other shapes.
      return inside ? 0.5f + best : 0.5f - best;
    }, colour);
  }
  void polygon(const std::vector<std::array<float, 2>>& pts, Rgba c) {
    polygon(pts, [c](float, float) { return c; });
  }

  /// Half the size, each pixel the plain average of the four it covers: the renderer's first
  /// mipmap level, the only one it samples of a picture shown at about half its size (from
  /// some 0.7 of it down to 0.35). A picture only ever shown so is kept at this size, and
  /// looks the same with no mipmaps.
  Canvas halved() const {
    // The division drops a last odd column or row, so pictures that are to be halved should have
    // even sides, as those in main do.
    Canvas h(w_ / 2, h_ / 2);
    for (int y = 0; y < h.h_; ++y)
      for (int x = 0; x < h.w_; ++x) {
        // The sum must start with alpha 0; a default Rgba has alpha 1 and would make every pixel
        // too opaque.
        Rgba sum = rgb(0, 0, 0, 0);
        for (int k = 0; k < 4; ++k) {
          // k counts through the 2 x 2 block: k / 2 picks the row and k % 2 the column. For x = 3,
          // y = 1 and k = 3 that is column 7 of row 3.
          const Rgba& p = px_[static_cast<std::size_t>((2 * y + k / 2) * w_ + 2 * x + k % 2)];
          sum = {sum.r + p.r / 4, sum.g + p.g / 4, sum.b + p.b / 4, sum.a + p.a / 4};
        }
        h.at(x, y) = sum;
      }
    return h;
  }

  bool writePng(const std::filesystem::path& file) const {
    std::vector<std::uint8_t> bytes;
    bytes.reserve(px_.size() * 4);
    // Clamping comes before the conversion because a value outside 0..255 would not fit a byte.
    // 0.5 becomes 127.5 and rounds to 128.
    for (const Rgba& p : px_)
      for (float c : {p.r, p.g, p.b, p.a}) bytes.push_back(static_cast<std::uint8_t>(std::lround(clamp01(c) * 255.0f)));
    // The last argument is the length of a row in bytes; rows are packed, so it is the width times
    // four channels.
    return stbi_write_png(file.string().c_str(), w_, h_, 4, bytes.data(), w_ * 4) != 0;
  }

  // Signed distance to the outline in pixels, negative inside. It measures to a box shrunk by r,
  // then subtracts r. For a box of 100 x 40 with r = 10, the middle of the right side gives 10 + 0
  // - 10 = 0, and the centre gives 0 - 10 - 10 = -20.
  static float roundRectDistance(float x, float y, float x0, float y0, float x1, float y1, float r) {
    const float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
    const float hx = (x1 - x0) / 2 - r, hy = (y1 - y0) / 2 - r;
    const float qx = std::fabs(x - cx) - hx, qy = std::fabs(y - cy) - hy;
    return std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - r;
  }

 private:
  static void over(Rgba& dst, const Rgba& src) {
    // Colours are stored without alpha multiplied in, so each is weighted by its own alpha and the
    // sum divided by the combined one. Half-transparent white over opaque black gives 0.5 grey
    // with alpha 1; over an empty pixel the source colour stays unchanged.
    const float a = src.a + dst.a * (1 - src.a);
    // Both layers may be fully transparent, for instance where a gradient ends at alpha 0; this
    // avoids dividing by zero.
    if (a <= 0) {
      dst = rgb(0, 0, 0, 0);
      return;
    }
    dst.r = (src.r * src.a + dst.r * dst.a * (1 - src.a)) / a;
    dst.g = (src.g * src.a + dst.g * dst.a * (1 - src.a)) / a;
    dst.b = (src.b * src.a + dst.b * dst.a * (1 - src.a)) / a;
    dst.a = a;
  }
  int w_, h_;
  std::vector<Rgba> px_;
};

// [SECTION] Text

class Font {
 public:
  bool load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // The bytes stay in a member because stb_truetype does not copy them: info_ points into this
    // buffer for as long as text is drawn. A file that cannot be opened leaves it empty, and load
    // returns false.
    data_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !data_.empty() && stbtt_InitFont(&info_, reinterpret_cast<const unsigned char*>(data_.data()), 0);
  }
  // Adds up the advances and the kerning between neighbours exactly as draw moves its pen. The two
  // must stay in step, or centred text drifts to one side.
  float width(const std::string& s, float px) const {
    const float scale = stbtt_ScaleForPixelHeight(&info_, px);
    float w = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
      int adv = 0, lsb = 0;
      // Each byte is passed as one code point, so the strings have to be plain ASCII.
      stbtt_GetCodepointHMetrics(&info_, s[i], &adv, &lsb);
      w += static_cast<float>(adv) * scale;
      if (i + 1 < s.size()) w += static_cast<float>(stbtt_GetCodepointKernAdvance(&info_, s[i], s[i + 1])) * scale;
    }
    return w;
  }
  /// Draws `s` centred on (cx, baseline y): first an outline of `outline` pixels, then the fill.
  void draw(Canvas& c, const std::string& s, float cx, float baseline, float px, const std::function<Rgba(float, float)>& fill,
            Rgba outlineColour = rgb(0, 0, 0, 0), float outline = 0) const {
    const float scale = stbtt_ScaleForPixelHeight(&info_, px);
    const float startX = cx - width(s, px) / 2;
    // One coverage map for the whole text, so the outline is drawn once around all of it.
    const int W = c.w(), H = c.h();
    std::vector<float> cov(static_cast<std::size_t>(W * H), 0.0f);
    float x = startX;
    for (std::size_t i = 0; i < s.size(); ++i) {
      int w = 0, h = 0, xo = 0, yo = 0;
      // The fraction of the pen position goes into the rendering and its whole part into the
      // column below. At x = 10.25 the glyph is rendered a quarter pixel to the right and placed
      // from column 10, so letter spacing is not rounded to whole pixels.
      unsigned char* bmp = stbtt_GetCodepointBitmapSubpixel(&info_, scale, scale, x - std::floor(x), 0, s[i], &w, &h, &xo, &yo);
      for (int yy = 0; yy < h; ++yy)
        for (int xx = 0; xx < w; ++xx) {
          // xo and yo lead from the pen to the bitmap's top left corner; yo is negative for glyphs
          // that rise above the baseline.
          const int X = static_cast<int>(std::floor(x)) + xo + xx, Y = static_cast<int>(baseline) + yo + yy;
          // Glyph pixels off the canvas are dropped. Where neighbouring glyphs overlap, the larger
          // coverage is kept, so the overlap does not show as a heavier spot.
          if (X >= 0 && X < W && Y >= 0 && Y < H)
            cov[static_cast<std::size_t>(Y * W + X)] =
                std::max(cov[static_cast<std::size_t>(Y * W + X)], static_cast<float>(bmp[yy * w + xx]) / 255.0f);
        }
      // stb_truetype allocates a bitmap for each glyph, and the caller has to release it.
      stbtt_FreeBitmap(bmp, nullptr);
      int adv = 0, lsb = 0;
      stbtt_GetCodepointHMetrics(&info_, s[i], &adv, &lsb);
      x += static_cast<float>(adv) * scale;
      if (i + 1 < s.size()) x += static_cast<float>(stbtt_GetCodepointKernAdvance(&info_, s[i], s[i + 1])) * scale;
    }
    // The painted rows run from one text height above the baseline to 0.3 of it below; anything of
    // a glyph beyond them is cut off.
    const float top = baseline - px, bottom = baseline + px * 0.3f;
    auto sample = [&](float fx, float fy) {
      const int X = static_cast<int>(fx), Y = static_cast<int>(fy);
      return X >= 0 && X < W && Y >= 0 && Y < H ? cov[static_cast<std::size_t>(Y * W + X)] : 0.0f;
    };
    if (outline > 0) {
      const int r = static_cast<int>(std::ceil(outline));
      // Thickens the text: a pixel takes the strongest coverage found within `outline` pixels of
      // it. By now x is the pen position after the last glyph, so it marks the right end. The work
      // per pixel grows with the square of the outline width.
      c.paint(startX - outline, top - outline, x + outline, bottom + outline, [&](float fx, float fy) {
        float m = 0;
        for (int dy = -r; dy <= r; ++dy)
          for (int dx = -r; dx <= r; ++dx)
            if (static_cast<float>(dx * dx + dy * dy) <= outline * outline) m = std::max(m, sample(fx + dx, fy + dy));
        return m;
      }, [outlineColour](float, float) { return outlineColour; });
    }
    // Painted after the outline, so only the rim of the outline stays visible. The fill function
    // receives canvas coordinates, so a gradient has to be given in canvas rows, not relative to
    // the text.
    c.paint(startX, top, x, bottom, sample, fill);
  }

 private:
  std::string data_;
  stbtt_fontinfo info_{};
};

/// A vertical gradient between two colours over rows y0..y1.
std::function<Rgba(float, float)> vertical(Rgba top, Rgba bottom, float y0, float y1) {
  // Rows outside y0..y1 keep the nearer end colour, and y0 and y1 must differ. The colours are
  // captured by value because the function outlives this call.
  return [=](float, float y) { return mix(top, bottom, clamp01((y - y0) / (y1 - y0))); };
}
std::function<Rgba(float, float)> solid(Rgba c) {
  return [c](float, float) { return c; };
}

// [SECTION] Buttons, panels, icons

/// A glossy button: a lip below, the face with a gradient, a highlight over its top half.
Canvas button(int w, int h, Rgba base, float radius) {
  Canvas c(w, h);
  // The lip takes 8% of the height: 12.8 pixels for a button 160 high.
  const float W = static_cast<float>(w), H = static_cast<float>(h), lip = H * 0.08f;
  c.roundRect(2, 4, W - 2, H - 1, radius, alpha(shade(base, 0.25f), 0.55f));  // soft shadow
  c.roundRect(4, 4, W - 4, H - 4, radius, shade(base, 0.55f));                // the lip
  // The face ends one lip height above the bottom, which leaves the darker shape beneath it
  // visible as the lip.
  c.roundRect(4, 4, W - 4, H - 4 - lip, radius, vertical(lighten(base, 0.25f), shade(base, 0.85f), 4, H - lip));
  c.roundRect(12, 9, W - 12, H * 0.48f, radius * 0.7f, vertical(rgb(1, 1, 1, 0.38f), rgb(1, 1, 1, 0.06f), 9, H * 0.48f));
  c.roundFrame(4, 4, W - 4, H - 4, radius, 2.5f, alpha(shade(base, 0.35f), 0.9f));
  return c;
}

Canvas panel() {
  Canvas c(512, 256);
  c.roundRect(2, 2, 510, 254, 30, vertical(rgb(0.1f, 0.13f, 0.2f, 0.92f), rgb(0.05f, 0.07f, 0.12f, 0.92f), 0, 256));
  c.roundFrame(2, 2, 510, 254, 30, 3, rgb(1, 1, 1, 0.2f));
  // This thin line lies 4 pixels further in than the outer frame, and its radius is 4 smaller, so
  // the two corners run parallel.
  c.roundFrame(6, 6, 506, 250, 26, 1.5f, rgb(1, 0.8f, 0.3f, 0.18f));
  return c;
}

Canvas card() {
  Canvas c(512, 400);
  // The shadow reaches down to row 398 and the card only to 392, so a dark strip shows below it.
  c.roundRect(4, 8, 508, 398, 34, rgb(0, 0, 0, 0.45f));
  c.roundRect(4, 4, 508, 392, 34, vertical(rgb(0.16f, 0.26f, 0.4f), rgb(0.07f, 0.11f, 0.19f), 4, 392));
  c.roundFrame(4, 4, 508, 392, 34, 3, rgb(0.55f, 0.75f, 1, 0.35f));
  return c;
}

Canvas cardHighlight() {
  Canvas c(560, 456);
  for (int i = 0; i < 10; ++i) {  // a glow that fades outwards
    // Each frame lies 2.2 pixels inside the one before but is 3 wide, so they overlap without
    // gaps. Alpha rises from 0.05 at the rim to 0.32 at the innermost one.
    const float g = static_cast<float>(i) * 2.2f;
    c.roundFrame(g, g, 560 - g, 456 - g, 46 - g * 0.5f, 3, rgb(1, 0.8f, 0.2f, 0.05f + 0.03f * static_cast<float>(i)));
  }
  c.roundFrame(22, 22, 538, 434, 36, 7, rgb(1, 0.85f, 0.3f, 1));
  return c;
}

/// A padlock over a dark veil.
Canvas lock() {
  Canvas c(256, 256);
  c.roundRect(6, 6, 250, 250, 44, rgb(0.02f, 0.03f, 0.06f, 0.72f));
  // The shackle is a full ring; the body drawn next covers its lower part.
  c.ring(128, 112, 30, 44, rgb(0.75f, 0.77f, 0.8f));
  c.roundRect(78, 110, 178, 190, 14, vertical(rgb(1, 0.8f, 0.3f), rgb(0.8f, 0.5f, 0.1f), 110, 190));
  c.disc(128, 142, 11, rgb(0.25f, 0.15f, 0.05f));
  c.roundRect(123, 145, 133, 170, 4, rgb(0.25f, 0.15f, 0.05f));
  return c;
}

std::vector<std::array<float, 2>> starPoints(float cx, float cy, float outer, float inner) {
  std::vector<std::array<float, 2>> p;
  for (int i = 0; i < 10; ++i) {
    // Starts at -90 degrees, which is straight up because y points down, and advances 36 degrees a
    // step. Even steps take the outer radius and odd ones the inner, which gives five points.
    const float a = -1.5707963f + static_cast<float>(i) * 0.6283185f;
    const float r = i % 2 ? inner : outer;
    p.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
  }
  return p;
}

/// A light star (the rating panel tints it) with a dark outline.
Canvas star() {
  Canvas c(128, 128);
  // The outline is simply a larger dark star underneath, which the lighter one leaves visible all
  // round.
  c.polygon(starPoints(64, 68, 62, 27), rgb(0.15f, 0.15f, 0.2f, 0.9f));
  c.polygon(starPoints(64, 68, 54, 23), vertical(rgb(1, 1, 1), rgb(0.82f, 0.82f, 0.85f), 14, 122));
  return c;
}

Canvas coin() {
  Canvas c(128, 128);
  // The dark disc sits 4 pixels lower and is slightly larger than the face, so it shows as a thick
  // lower rim.
  c.disc(64, 66, 60, rgb(0.55f, 0.33f, 0.05f));
  c.disc(64, 62, 58, vertical(rgb(1, 0.9f, 0.4f), rgb(0.9f, 0.55f, 0.1f), 4, 120));
  c.ring(64, 62, 40, 46, rgb(0.75f, 0.45f, 0.08f));
  c.polygon(starPoints(64, 64, 28, 12), rgb(1, 0.95f, 0.65f));
  return c;
}

/// A round button with a white glyph drawn by `glyph` on a 128 canvas.
Canvas roundIcon(Rgba base, const std::function<void(Canvas&)>& glyph) {
  Canvas c(128, 128);
  c.disc(64, 68, 60, alpha(shade(base, 0.3f), 0.6f));
  c.disc(64, 64, 58, shade(base, 0.6f));
  // The face is centred on (64, 60), not on the middle of the canvas; most glyphs in main are
  // placed around that point.
  c.disc(64, 60, 56, vertical(lighten(base, 0.3f), shade(base, 0.85f), 4, 116));
  // Stretching y by 1.6 flattens a circle of radius 46 into an ellipse. The box cuts it off near
  // row 60, where the white has already faded to 0.05.
  c.paint(10, 6, 118, 60, [](float x, float y) { return 0.5f - (std::hypot(x - 64, (y - 46) * 1.6f) - 46); },
          vertical(rgb(1, 1, 1, 0.35f), rgb(1, 1, 1, 0.05f), 6, 60));
  // Drawn last, so the gloss does not wash out the symbol.
  glyph(c);
  return c;
}

// [SECTION] The loading bar and the bottle

Canvas barTrack() {
  Canvas c(512, 64);
  c.roundRect(2, 2, 510, 62, 30, rgb(0.03f, 0.04f, 0.07f, 0.95f));
  c.roundFrame(2, 2, 510, 62, 30, 3, rgb(1, 1, 1, 0.25f));
  return c;
}

Canvas barFill() {
  Canvas c(512, 48);
  c.roundRect(0, 0, 512, 48, 23, [](float x, float y) {
    // The upper half is flat orange, and the blend to yellow begins at row 24: row 36 is halfway.
    const Rgba base = mix(rgb(1, 0.55f, 0.1f), rgb(1, 0.85f, 0.2f), y < 24 ? 0.0f : (y - 24) / 24);
    // x + y is constant along a diagonal, so this gives slanted stripes, each 22 pixels wide when
    // measured along a row.
    const bool stripe = static_cast<int>(std::floor((x + y) / 22)) % 2 == 0;
    return stripe ? lighten(base, 0.18f) : base;
  });
  c.roundRect(8, 4, 504, 18, 8, rgb(1, 1, 1, 0.3f));
  return c;
}

std::vector<std::array<float, 2>> bottleOutline(float s) {
  // The points fit a canvas of 128 x 256 at s = 1 and mirror each other about x = 64, with the
  // neck from 48 to 80 and the body from 16 to 112.
  return {{44 * s, 10 * s}, {84 * s, 10 * s}, {84 * s, 22 * s}, {80 * s, 26 * s}, {80 * s, 80 * s},
          {112 * s, 128 * s}, {112 * s, 244 * s}, {16 * s, 244 * s}, {16 * s, 128 * s}, {48 * s, 80 * s},
          {48 * s, 26 * s}, {44 * s, 22 * s}};
}

Canvas bottle(bool broken) {
  Canvas c(128, 256);
  const Rgba glass = rgb(0.15f, 0.6f, 0.3f, 0.92f);
  auto body = [&](float x, float y) {
    // A soft vertical streak of light at x = 42. It lightens by 0.55 at its middle and by about
    // 0.2 at a distance of 9 pixels.
    const float sheen = std::exp(-std::pow((x - 42) / 9, 2.0f)) * 0.55f;
    return lighten(mix(glass, shade(glass, 0.6f), y / 256), sheen);
  };
  if (!broken) {
    c.polygon(bottleOutline(1), body);
    c.roundRect(42, 4, 86, 16, 4, rgb(0.85f, 0.7f, 0.3f));  // the cap
    c.roundRect(20, 150, 108, 200, 6, rgb(0.95f, 0.92f, 0.8f));  // the label
    c.roundRect(20, 164, 108, 172, 2, rgb(0.8f, 0.2f, 0.15f));
    return c;
  }
  // The lower half with a jagged break, and shards flying off it.
  c.polygon({{16, 140}, {34, 122}, {46, 150}, {60, 118}, {74, 146}, {88, 116}, {100, 142}, {112, 128}, {112, 244},
             {16, 244}},
            body);
  c.roundRect(20, 170, 108, 210, 6, rgb(0.95f, 0.92f, 0.8f));
  // Each row holds the three corners of one shard as x, y pairs.
  const float shards[][6] = {{30, 70, 44, 60, 40, 84}, {70, 40, 86, 52, 74, 62}, {96, 82, 112, 70, 110, 96},
                             {12, 100, 24, 92, 22, 112}, {54, 86, 62, 78, 66, 96}};
  for (const auto& s : shards) c.polygon({{s[0], s[1]}, {s[2], s[3]}, {s[4], s[5]}}, lighten(glass, 0.25f));
  return c;
}

// [SECTION] Backgrounds

Canvas background(Rgba centre, Rgba edge, int seed) {
  Canvas c(1280, 720);
  c.fill([=](float x, float y) {
    // The distance is measured in an ellipse around (640, 300), so the edge colour is practically
    // reached only in the lower corners: (0, 720) gives about 0.998 and (0, 0) about 0.87.
    const float d = std::hypot((x - 640) / 900, (y - 300) / 600);
    Rgba col = mix(centre, edge, smooth(0, 1, d));
    const float n = fbm(x / 160, y / 160, seed) - 0.5f;
    // n lies in -0.5..0.5, so the amount runs from 0 to 0.08: the noise can lighten the backdrop
    // but not darken it.
    col = lighten(col, n * 0.08f + 0.04f);
    // Faint diagonal stripes.
    if (static_cast<int>(std::floor((x + y) / 36)) % 2 == 0) col = lighten(col, 0.015f);
    return col;
  });
  for (int i = 0; i < 4; ++i)  // scope rings, as if through a lens
    c.ring(1040, 560, 90.0f + 70.0f * static_cast<float>(i), 92.0f + 70.0f * static_cast<float>(i), rgb(1, 1, 1, 0.05f));
  // The cross shares its centre (1040, 560) with the rings; its lower end lies beyond the canvas,
  // and paint clips it.
  c.line(1040, 380, 1040, 740, 2, rgb(1, 1, 1, 0.05f));
  c.line(860, 560, 1280, 560, 2, rgb(1, 1, 1, 0.05f));
  return c;
}

Canvas shadeLeft() {
  Canvas c(256, 16);
  // The colour depends on x alone, so 16 rows are enough and the picture can be stretched
  // vertically without any change.
  c.fill([](float x, float) { return rgb(0.02f, 0.03f, 0.06f, 0.65f * (1 - smooth(0, 1, x / 256))); });
  return c;
}

// [SECTION] The title, the maker's mark

void crosshair(Canvas& c, float cx, float cy, float r, Rgba col, float width) {
  c.ring(cx, cy, r - width, r, col);
  // The arms run from 0.35 to 1.25 of the radius: they leave a gap around the centre dot and stick
  // out beyond the ring.
  c.line(cx - r * 1.25f, cy, cx - r * 0.35f, cy, width, col);
  c.line(cx + r * 0.35f, cy, cx + r * 1.25f, cy, width, col);
  c.line(cx, cy - r * 1.25f, cx, cy - r * 0.35f, width, col);
  c.line(cx, cy + r * 0.35f, cx, cy + r * 1.25f, width, col);
  c.disc(cx, cy, width * 0.9f, col);
}

/// The game's logo on a transparent ground: a crosshair, glass shards, the name and a ribbon.
void logo(Canvas& c, const Font& font, float cx, float cy, float scale) {
  crosshair(c, cx, cy - 10 * scale, 150 * scale, rgb(1, 0.3f, 0.2f, 0.85f), 9 * scale);
  // Corners are offsets from the logo's centre at scale 1, again as x, y pairs. Every length in
  // this function is multiplied by scale, so anything added must be as well.
  const float shards[][6] = {{-330, -90, -290, -120, -300, -60}, {310, -110, 350, -80, 300, -60},
                             {-250, 60, -210, 40, -230, 90},     {260, 50, 300, 70, 255, 95},
                             {-120, -150, -90, -170, -95, -125}, {110, -160, 150, -150, 120, -125}};
  for (const auto& s : shards)
    c.polygon({{cx + s[0] * scale, cy + s[1] * scale}, {cx + s[2] * scale, cy + s[3] * scale},
               {cx + s[4] * scale, cy + s[5] * scale}},
              rgb(0.7f, 0.95f, 1, 0.8f));
  const float px = 150 * scale;
  // The drop shadow is the same word, shifted 6 to the right and 8 down, and has to be drawn
  // before the word itself.
  font.draw(c, "SHARDSHOT", cx + 6 * scale, cy + 48 * scale + 8 * scale, px, solid(rgb(0, 0, 0, 0.5f)));
  font.draw(c, "SHARDSHOT", cx, cy + 48 * scale, px, vertical(rgb(1, 0.95f, 0.55f), rgb(1, 0.6f, 0.1f), cy - 60 * scale, cy + 48 * scale),
            rgb(0.2f, 0.08f, 0.02f), 7 * scale);
  const float ry = cy + 100 * scale;
  c.polygon({{cx - 280 * scale, ry - 30 * scale}, {cx + 280 * scale, ry - 30 * scale}, {cx + 250 * scale, ry + 30 * scale},
             {cx - 250 * scale, ry + 30 * scale}},
            vertical(rgb(0.85f, 0.18f, 0.15f), rgb(0.55f, 0.08f, 0.08f), ry - 30 * scale, ry + 30 * scale));
  // The baseline lies 17 units below the ribbon's middle line, so the capitals sit roughly centred
  // on it.
  font.draw(c, "SNIPER  RANGE", cx, ry + 17 * scale, 44 * scale, solid(rgb(1, 1, 1)), rgb(0.3f, 0.05f, 0.05f), 2 * scale);
}

Canvas titleFull(const Font& font) {
  Canvas c(1280, 720);
  c.fill([](float x, float y) {
    Rgba sky = mix(rgb(0.12f, 0.12f, 0.32f), rgb(1, 0.55f, 0.3f), smooth(0, 1, y / 470));
    // A round glow that fades with distance from the sun's centre: at 160 pixels about 37% of it
    // is left.
    const float sun = std::exp(-std::pow(std::hypot(x - 900, y - 430) / 160, 2.0f));
    return lighten(sky, sun * 0.6f);
  });
  c.disc(900, 430, 70, rgb(1, 0.9f, 0.6f));
  // The coverage is the number of pixels below a wavy ridge, so everything under it is filled. The
  // ridge stays between rows 410 and 530, which is why the box can start at 380.
  c.paint(0, 380, 1280, 720, [](float x, float y) { return y - (470 + 40 * std::sin(x / 170) + 20 * std::sin(x / 61)); },
          solid(rgb(0.25f, 0.14f, 0.22f)));
  c.paint(0, 450, 1280, 720, [](float x, float y) { return y - (540 + 30 * std::sin(x / 120 + 2)); },
          solid(rgb(0.12f, 0.07f, 0.12f)));
  // A bottle on a post at the right, through a faint scope.
  c.roundRect(1080, 470, 1100, 720, 4, rgb(0.08f, 0.05f, 0.08f));
  Canvas b = bottle(false);
  for (int y = 0; y < b.h(); ++y)
    for (int x = 0; x < b.w(); ++x) {
      const Rgba p = b.at(x, y);
      if (p.a <= 0) continue;
      c.paint(1058.0f + x * 0.5f, 344.0f + y * 0.5f, 1058.5f + x * 0.5f, 344.5f + y * 0.5f, [](float, float) { return 1.0f; },
              solid(p));
    }
  logo(c, font, 560, 300, 1.0f);
  // Darkens the border. The distance is 1 at the middle of each side and about 1.41 in the
  // corners; the shade starts at 0.55 and is complete at 1.1. It comes last, so it covers the
  // whole scene.
  c.paint(0, 0, 1280, 720, [](float x, float y) { return smooth(0.55f, 1.1f, std::hypot((x - 640) / 640, (y - 360) / 360)); },
          solid(rgb(0, 0, 0, 0.7f)));
  return c;
}

Canvas maker(const Font& font) {
  Canvas c(1280, 720, rgb(0.02f, 0.02f, 0.03f, 1));
  // A finch of glass: a body disc and three wing shards.
  c.disc(640, 280, 90, vertical(rgb(0.3f, 0.8f, 1), rgb(0.1f, 0.35f, 0.7f), 190, 370));
  c.polygon({{640, 280}, {800, 170}, {760, 300}}, rgb(0.7f, 0.95f, 1, 0.9f));
  c.polygon({{640, 280}, {780, 320}, {700, 370}}, rgb(0.5f, 0.85f, 1, 0.85f));
  c.polygon({{640, 280}, {520, 200}, {560, 310}}, rgb(0.6f, 0.9f, 1, 0.6f));
  // The eye has the colour of the background and so looks like a hole in the body.
  c.disc(610, 255, 12, rgb(0.02f, 0.02f, 0.03f));
  c.polygon({{560, 270}, {528, 284}, {562, 292}}, rgb(1, 0.7f, 0.2f));
  font.draw(c, "GLASSFINCH GAMES", 640, 480, 64, vertical(rgb(1, 1, 1), rgb(0.7f, 0.85f, 1), 420, 480));
  font.draw(c, "presents", 640, 540, 30, solid(rgb(0.6f, 0.65f, 0.75f)));
  return c;
}

// [SECTION] The mode pictures (512 x 288, kept halved)

Canvas sky(Rgba top, Rgba horizon) {
  Canvas c(512, 288);
  // The blend ends at row 190; rows below keep the horizon colour until a scene paints its ground
  // over them.
  c.fill(vertical(top, horizon, 0, 190));
  return c;
}
void hills(Canvas& c, float base, float amp, float freq, Rgba col, float phase = 0) {
  c.paint(0, base - amp - 2, 512, 288,
          [=](float x, float y) { return y - (base + amp * std::sin(x * freq + phase) + amp * 0.4f * std::sin(x * freq * 2.7f)); },
          solid(col));
}
void smallBottle(Canvas& c, float x, float y, float s, Rgba glass) {
  // (x, y) is the middle of the bottle's foot, so y is the row of the surface it stands on. At s =
  // 1 it is 40 pixels high and 24 wide.
  c.polygon({{x - 5 * s, y - 40 * s}, {x + 5 * s, y - 40 * s}, {x + 5 * s, y - 28 * s}, {x + 12 * s, y - 18 * s},
             {x + 12 * s, y}, {x - 12 * s, y}, {x - 12 * s, y - 18 * s}, {x - 5 * s, y - 28 * s}},
            vertical(lighten(glass, 0.3f), glass, y - 40 * s, y));
  c.line(x - 6 * s, y - 16 * s, x - 6 * s, y - 4 * s, 2.5f * s, rgb(1, 1, 1, 0.5f));
}

Canvas mode1() {
  Canvas c = sky(rgb(0.35f, 0.6f, 0.95f), rgb(0.8f, 0.9f, 1));
  hills(c, 170, 10, 0.02f, rgb(0.45f, 0.65f, 0.35f));
  // The coverage passes 1 within a pixel of row 190, which gives the ground a straight, barely
  // softened edge.
  c.paint(0, 190, 512, 288, [](float, float y) { return y - 190; }, vertical(rgb(0.55f, 0.75f, 0.35f), rgb(0.35f, 0.55f, 0.2f), 190, 288));
  c.roundRect(120, 200, 400, 214, 3, rgb(0.55f, 0.35f, 0.18f));  // a table
  c.roundRect(135, 214, 147, 262, 2, rgb(0.4f, 0.25f, 0.12f));
  c.roundRect(373, 214, 385, 262, 2, rgb(0.4f, 0.25f, 0.12f));
  // All three stand at row 200, the top of the table.
  smallBottle(c, 190, 200, 1.3f, rgb(0.1f, 0.55f, 0.25f, 0.95f));
  smallBottle(c, 260, 200, 1.3f, rgb(0.5f, 0.28f, 0.1f, 0.95f));
  smallBottle(c, 330, 200, 1.3f, rgb(0.7f, 0.85f, 0.9f, 0.85f));
  return c;
}

Canvas mode2() {
  Canvas c = sky(rgb(0.95f, 0.6f, 0.3f), rgb(1, 0.85f, 0.55f));
  c.polygon({{0, 40}, {120, 70}, {160, 150}, {140, 288}, {0, 288}}, vertical(rgb(0.75f, 0.35f, 0.15f), rgb(0.45f, 0.2f, 0.1f), 40, 288));
  c.polygon({{512, 30}, {380, 80}, {350, 170}, {380, 288}, {512, 288}}, vertical(rgb(0.8f, 0.4f, 0.18f), rgb(0.5f, 0.22f, 0.1f), 30, 288));
  c.paint(0, 210, 512, 288, [](float, float y) { return y - 215; }, solid(rgb(0.85f, 0.6f, 0.35f)));
  c.roundRect(236, 196, 276, 206, 2, rgb(0.45f, 0.3f, 0.2f));
  smallBottle(c, 256, 196, 1.2f, rgb(0.1f, 0.55f, 0.25f, 0.95f));
  c.line(200, 186, 230, 186, 3, rgb(1, 1, 1, 0.7f));  // it drifts
  c.line(205, 176, 228, 176, 3, rgb(1, 1, 1, 0.5f));
  return c;
}

Canvas mode3() {
  Canvas c = sky(rgb(0.2f, 0.25f, 0.5f), rgb(0.95f, 0.6f, 0.4f));
  // Each entry is left edge, top row and width. The widths add up so that the roofs join without
  // gaps from 0 to 512.
  const float roofs[][3] = {{0, 150, 90}, {90, 120, 70}, {160, 170, 110}, {270, 110, 60}, {330, 140, 90}, {420, 100, 92}};
  for (const auto& r : roofs) c.roundRect(r[0], r[1], r[0] + r[2], 288, 2, rgb(0.15f, 0.13f, 0.22f));
  for (int i = 0; i < 18; ++i) {
    // The remainders scatter the windows in a fixed pattern, so every run draws the same picture:
    // i = 1 gives (107, 213).
    const float x = 10.0f + static_cast<float>((i * 97) % 480), y = 160.0f + static_cast<float>((i * 53) % 100);
    c.roundRect(x, y, x + 8, y + 10, 1, rgb(1, 0.85f, 0.4f, 0.8f));
  }
  smallBottle(c, 300, 110, 0.5f, rgb(0.1f, 0.55f, 0.25f, 0.95f));
  // At half scale the bottle covers rows 90 to 110 above the roof, so row 100 aims at its middle.
  crosshair(c, 300, 100, 50, rgb(1, 0.25f, 0.2f, 0.9f), 3);
  return c;
}

Canvas mode4() {
  Canvas c = sky(rgb(0.03f, 0.05f, 0.15f), rgb(0.12f, 0.18f, 0.35f));
  c.disc(420, 60, 26, rgb(0.95f, 0.95f, 0.85f));
  c.paint(0, 190, 512, 288, [](float, float y) { return y - 190; }, [](float x, float y) {
    // Two combined waves give slanting ripples; the sine is shifted to 0..1, so water is lightened
    // by at most 0.12.
    return lighten(rgb(0.05f, 0.1f, 0.22f), 0.12f * (0.5f + 0.5f * std::sin(x / 9 + y / 3)));
  });
  c.roundRect(60, 150, 150, 200, 3, rgb(0.45f, 0.3f, 0.15f));
  c.roundRect(150, 165, 220, 200, 3, rgb(0.35f, 0.25f, 0.12f));
  c.roundRect(330, 60, 336, 200, 2, rgb(0.2f, 0.2f, 0.22f));
  // The halo goes down before the lamp, whose solid disc then covers its middle.
  c.disc(333, 60, 30, rgb(1, 0.85f, 0.4f, 0.25f));
  c.disc(333, 60, 9, rgb(1, 0.9f, 0.6f));
  smallBottle(c, 105, 150, 1.0f, rgb(0.1f, 0.55f, 0.25f, 0.95f));
  smallBottle(c, 185, 165, 1.0f, rgb(0.6f, 0.35f, 0.1f, 0.95f));
  return c;
}

void tree(Canvas& c, float x, float base, float h, Rgba col) {
  c.roundRect(x - 4, base - h * 0.25f, x + 4, base, 2, rgb(0.3f, 0.2f, 0.1f));
  for (int i = 0; i < 3; ++i) {
    // Each of the three tiers starts 0.22 of the height lower and is wider than the one above. For
    // h = 110 the half widths are about 24, 34 and 44. The lowest ends at 0.84 of the height and
    // so overlaps the trunk, which begins at 0.75.
    const float top = base - h + static_cast<float>(i) * h * 0.22f, w = h * (0.22f + 0.09f * static_cast<float>(i));
    c.polygon({{x, top}, {x + w, top + h * 0.4f}, {x - w, top + h * 0.4f}}, shade(col, 1 - 0.1f * static_cast<float>(i)));
  }
}

Canvas mode5() {
  Canvas c = sky(rgb(0.5f, 0.75f, 0.9f), rgb(0.85f, 0.95f, 0.85f));
  hills(c, 160, 12, 0.015f, rgb(0.3f, 0.5f, 0.35f));
  for (int i = 0; i < 9; ++i) tree(c, 20.0f + 60.0f * static_cast<float>(i), 200, 110.0f + 20.0f * static_cast<float>(i % 3), rgb(0.12f, 0.4f, 0.2f));
  c.paint(0, 200, 512, 288, [](float, float y) { return y - 200; }, solid(rgb(0.25f, 0.42f, 0.18f)));
  // A deer: body, legs, neck, head.
  c.roundRect(300, 210, 360, 235, 12, rgb(0.55f, 0.35f, 0.18f));
  // The legs start at row 230, inside the body, so no gap opens at its rounded lower edge.
  for (float lx : {306.0f, 318.0f, 342.0f, 354.0f}) c.line(lx, 230, lx, 262, 4, rgb(0.45f, 0.28f, 0.14f));
  c.line(352, 215, 366, 190, 8, rgb(0.55f, 0.35f, 0.18f));
  c.disc(370, 186, 8, rgb(0.55f, 0.35f, 0.18f));
  smallBottle(c, 150, 232, 1.0f, rgb(0.6f, 0.35f, 0.1f, 0.95f));
  return c;
}

Canvas mode6() {
  Canvas c = sky(rgb(0.4f, 0.65f, 0.95f), rgb(0.9f, 0.95f, 1));
  hills(c, 150, 25, 0.012f, rgb(0.4f, 0.6f, 0.35f));
  hills(c, 190, 14, 0.02f, rgb(0.3f, 0.5f, 0.25f), 1.5f);
  c.polygon({{0, 250}, {512, 215}, {512, 245}, {0, 288}}, rgb(0.3f, 0.3f, 0.32f));
  for (int i = 0; i < 6; ++i) {
    const float x = 20.0f + 90.0f * static_cast<float>(i);
    // The dashes climb 36 pixels across the picture to follow the sloping road; at x = 470 the row
    // is about 233. The 3 pixels of rise over each 40-pixel dash match that slope.
    const float y = 266.0f - (x / 512) * 36;
    c.line(x, y, x + 40, y - 3, 3, rgb(1, 1, 1, 0.8f));
  }
  c.roundRect(200, 170, 300, 228, 5, rgb(0.8f, 0.25f, 0.2f));   // the truck's box
  c.roundRect(300, 190, 345, 228, 6, rgb(0.2f, 0.35f, 0.6f));   // its cab
  c.roundRect(310, 196, 335, 210, 3, rgb(0.7f, 0.85f, 0.95f));
  for (float wx : {225.0f, 275.0f, 325.0f}) c.disc(wx, 230, 11, rgb(0.1f, 0.1f, 0.1f));
  // Row 170 is the top of the truck's box; a change to the box has to move both bottles too.
  smallBottle(c, 235, 170, 0.9f, rgb(0.1f, 0.55f, 0.25f, 0.95f));
  smallBottle(c, 265, 170, 0.9f, rgb(0.6f, 0.35f, 0.1f, 0.95f));
  return c;
}

Canvas mode7() {
  Canvas c = sky(rgb(0.15f, 0.4f, 0.85f), rgb(0.7f, 0.85f, 1));
  for (int i = 0; i < 4; ++i) {
    const float x = 60.0f + 120.0f * static_cast<float>(i), y = 60.0f + 35.0f * static_cast<float>(i % 2);
    // Three discs 18 pixels apart, the middle one raised by 8, merge into one cloud.
    for (int k = 0; k < 3; ++k) c.disc(x + 18.0f * static_cast<float>(k), y + (k == 1 ? -8.0f : 0.0f), 20, rgb(1, 1, 1, 0.85f));
  }
  c.paint(0, 240, 512, 288, [](float, float y) { return y - 245; }, solid(rgb(0.35f, 0.5f, 0.3f)));
  c.roundRect(0, 250, 512, 262, 2, rgb(0.3f, 0.3f, 0.32f));
  // A plane: fuselage, wings, tail.
  c.polygon({{170, 150}, {330, 130}, {350, 138}, {335, 148}, {180, 162}}, rgb(0.5f, 0.52f, 0.55f));
  c.polygon({{240, 142}, {280, 100}, {300, 102}, {282, 140}}, rgb(0.4f, 0.42f, 0.45f));
  c.polygon({{235, 156}, {270, 190}, {290, 188}, {275, 152}}, rgb(0.4f, 0.42f, 0.45f));
  c.polygon({{180, 160}, {170, 125}, {185, 125}, {200, 155}}, rgb(0.4f, 0.42f, 0.45f));
  c.disc(316, 136, 5, rgb(0.6f, 0.85f, 1));
  crosshair(c, 270, 145, 70, rgb(1, 0.25f, 0.2f, 0.85f), 3);
  return c;
}

Canvas mode8() {
  Canvas c = sky(rgb(0.45f, 0.7f, 0.95f), rgb(0.85f, 0.95f, 1));
  hills(c, 170, 8, 0.02f, rgb(0.4f, 0.6f, 0.3f));
  c.paint(0, 185, 512, 288, [](float, float y) { return y - 185; }, solid(rgb(0.4f, 0.65f, 0.25f)));
  c.line(232, 200, 220, 265, 6, rgb(0.45f, 0.3f, 0.15f));
  c.line(280, 200, 292, 265, 6, rgb(0.45f, 0.3f, 0.15f));
  const Rgba rings[] = {rgb(1, 1, 1), rgb(0.1f, 0.1f, 0.1f), rgb(0.15f, 0.45f, 0.9f), rgb(0.9f, 0.15f, 0.15f), rgb(1, 0.85f, 0.1f)};
  // Drawn from the largest to the smallest, with radii 70, 57, 44, 31 and 18, so each disc leaves
  // a ring of the previous one. The colours must be listed from the outside in.
  for (int i = 0; i < 5; ++i) c.disc(256, 150, 70.0f - 13.0f * static_cast<float>(i), rings[i]);
  c.line(256, 150, 340, 90, 4, rgb(0.35f, 0.22f, 0.1f));  // an arrow in the gold
  c.polygon({{340, 90}, {356, 72}, {350, 92}}, rgb(0.9f, 0.9f, 0.9f));
  return c;
}

// [SECTION] The weapon finishes (256 x 256): gold, woodland camouflage, blued steel

Canvas finishGold() {
  Canvas c(256, 256);
  c.fill([](float x, float y) {
    // Each sine is bent by another along the other axis, which turns a regular grid into curls.
    // The product lies in -1..1.
    const float swirl = std::sin(x / 9 + 3 * std::sin(y / 21)) * std::sin(y / 11 + 2 * std::sin(x / 17));
    // Only the strong parts of the pattern, from 0.55 upwards, become grooves; the narrow range up
    // to 0.7 keeps their borders soft.
    const float engraved = smooth(0.55f, 0.7f, std::fabs(swirl));
    Rgba gold = mix(rgb(1, 0.82f, 0.35f), rgb(0.8f, 0.55f, 0.15f), fbm(x / 40, y / 40, 3));
    return mix(gold, shade(gold, 0.55f), engraved * 0.8f);
  });
  return c;
}

Canvas finishCamo() {
  Canvas c(256, 256);
  c.fill([](float x, float y) {
    // Three noise fields with different seeds and scales, so the patches of one colour do not
    // follow those of another.
    const float a = fbm(x / 38, y / 38, 11), b = fbm(x / 30 + 40, y / 30, 23), d = fbm(x / 22, y / 22 + 70, 37);
    Rgba col = rgb(0.42f, 0.5f, 0.28f);
    // The order decides where patches overlap: a later colour replaces an earlier one, so the
    // near-black one wins over all the others.
    if (a > 0.55f) col = rgb(0.28f, 0.36f, 0.16f);
    if (b > 0.6f) col = rgb(0.45f, 0.33f, 0.18f);
    if (d > 0.64f) col = rgb(0.1f, 0.11f, 0.08f);
    return col;
  });
  return c;
}

Canvas finishSteel() {
  Canvas c(256, 256);
  c.fill([](float x, float y) {
    // The noise changes slowly along x and quickly along y, which draws it out into horizontal
    // brush marks. The two halves add up to at most 1.
    const float brushed = noise(x / 90, y * 1.7f, 5) * 0.5f + noise(x / 30, y * 0.9f, 9) * 0.5f;
    return mix(rgb(0.16f, 0.19f, 0.25f), rgb(0.34f, 0.38f, 0.46f), brushed);
  });
  return c;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: menuart OUTDIR FONT.ttf\n";
    return 2;
  }
  const std::filesystem::path out = argv[1];
  Font font;
  // Loading comes before anything is created, so a wrong font path leaves the output directory
  // untouched.
  if (!font.load(argv[2])) {
    std::cerr << "menuart: cannot read the font " << argv[2] << '\n';
    return 1;
  }
  std::error_code ec;
  // The error code is not examined; if the directory could not be made, the first writePng fails
  // and reports it.
  std::filesystem::create_directories(out, ec);

  const Rgba arrowWhite = rgb(1, 1, 1);
  auto chevron = [&](bool right) {
    // The inner function copies `right`, a parameter that is gone by the time the icon is drawn. s
    // = -1 mirrors the arrow about x = 64: its tip lies at 78 or at 50.
    return [=](Canvas& c) {
      const float s = right ? 1.0f : -1.0f;
      c.line(64 - 12 * s, 34, 64 + 14 * s, 60, 13, arrowWhite);
      c.line(64 + 14 * s, 60, 64 - 12 * s, 86, 13, arrowWhite);
    };
  };
  struct Picture {
    const char* name;
    // Holding a function instead of a finished canvas means that a picture takes up memory only
    // while the loop below handles it.
    std::function<Canvas()> draw;
  };
  const Rgba orange = rgb(1, 0.6f, 0.12f), red = rgb(0.85f, 0.22f, 0.18f), blue = rgb(0.2f, 0.5f, 0.9f);
  // Entries that capture by reference use the font and colours of main, which outlive the list.
  // The name becomes the file name, so it must be unique, or a later picture would overwrite an
  // earlier one.
  const std::vector<Picture> pictures = {
      // Drawn at about twice the size they are shown at on the 1280 x 720 canvas, and kept
      // halved (see Canvas::halved): the button skins (no button is wider than 360 of their
      // 512), the level buttons and their padlocks, the mode cards, their frames and pictures.
      {"button_green", [] { return button(512, 160, rgb(0.3f, 0.78f, 0.25f), 44).halved(); }},
      {"button_blue", [] { return button(512, 160, rgb(0.2f, 0.5f, 0.92f), 44).halved(); }},
      {"button_orange", [] { return button(512, 160, rgb(1, 0.6f, 0.12f), 44).halved(); }},
      {"button_red", [] { return button(512, 160, rgb(0.88f, 0.24f, 0.2f), 44).halved(); }},
      {"button_grey", [] { return button(512, 160, rgb(0.45f, 0.48f, 0.52f), 44).halved(); }},
      {"button_level", [] { return button(256, 256, rgb(0.18f, 0.55f, 0.85f), 44).halved(); }},
      {"panel", panel},
      {"card", [] { return card().halved(); }},
      {"card_highlight", [] { return cardHighlight().halved(); }},
      {"lock", [] { return lock().halved(); }},
      {"star", star},
      {"coin", coin},
      {"icon_back", [&] { return roundIcon(orange, [&](Canvas& c) {
         // The shaft and both barbs start at (40, 60), and the round line ends join them into one
         // clean tip.
         c.line(40, 60, 88, 60, 13, arrowWhite);
         c.line(40, 60, 62, 38, 13, arrowWhite);
         c.line(40, 60, 62, 82, 13, arrowWhite);
       }); }},
      {"icon_next", [&] { return roundIcon(orange, chevron(true)); }},
      {"icon_prev", [&] { return roundIcon(orange, chevron(false)); }},
      {"icon_close", [&] { return roundIcon(red, [&](Canvas& c) {
         c.line(44, 40, 84, 80, 12, arrowWhite);
         c.line(84, 40, 44, 80, 12, arrowWhite);
       }); }},
      {"icon_exit", [&] { return roundIcon(red, [&](Canvas& c) {
         c.ring(64, 64, 22, 32, arrowWhite);
         // A stroke in the button's own red cuts a gap into the top of the ring, and the narrower
         // white bar then goes into that gap.
         c.line(64, 24, 64, 52, 18, red);
         c.line(64, 30, 64, 58, 10, arrowWhite);
       }); }},
      {"icon_privacy", [&] { return roundIcon(blue, [&](Canvas& c) {
         c.polygon({{64, 26}, {92, 38}, {90, 70}, {64, 96}, {38, 70}, {36, 38}}, arrowWhite);
         // The tick is drawn in the button's blue on the white shield, so it looks cut out.
         c.line(52, 62, 62, 72, 8, blue);
         c.line(62, 72, 80, 50, 8, blue);
       }); }},
      {"icon_pause", [&] {  // shown at 64 x 64 in a level: kept halved
         return roundIcon(blue, [&](Canvas& c) {
           c.line(52, 42, 52, 86, 15, arrowWhite);
           c.line(76, 42, 76, 86, 15, arrowWhite);
         }).halved();
       }},
      {"icon_fire", [&] { return roundIcon(red, [&](Canvas& c) {
         c.ring(64, 64, 40, 44, rgb(1, 1, 1, 0.35f));
       }); }},
      {"bar_track", barTrack},
      {"bar_fill", barFill},
      {"bottle", [] { return bottle(false); }},
      {"bottle_broken", [] { return bottle(true); }},
      // The backdrops are soft gradients and faint lines: at half the screen's size, stretched
      // to fill it, they look the same in a quarter of the memory.
      {"bg_mission", [] { return background(rgb(0.12f, 0.22f, 0.34f), rgb(0.03f, 0.06f, 0.11f), 1).halved(); }},
      {"bg_startup", [] { return background(rgb(0.14f, 0.18f, 0.3f), rgb(0.02f, 0.03f, 0.07f), 2).halved(); }},
      {"bg_loading", [] { return background(rgb(0.1f, 0.12f, 0.18f), rgb(0.01f, 0.02f, 0.04f), 3).halved(); }},
      {"shade_left", shadeLeft},
      {"title", [&] {  // shown at about 600 x 257 on the consent panel and the main menu: kept halved
         Canvas c(1200, 514);
         // At scale 1.2 the outermost shards lie 420 pixels from the centre, well within the 600
         // available on each side.
         logo(c, font, 600, 250, 1.2f);
         return c.halved();
       }},
      {"title_full", [&] { return titleFull(font); }},
      {"maker", [&] { return maker(font); }},
      {"mode1", [] { return mode1().halved(); }}, {"mode2", [] { return mode2().halved(); }},
      {"mode3", [] { return mode3().halved(); }}, {"mode4", [] { return mode4().halved(); }},
      {"mode5", [] { return mode5().halved(); }}, {"mode6", [] { return mode6().halved(); }},
      {"mode7", [] { return mode7().halved(); }}, {"mode8", [] { return mode8().halved(); }},
      {"finish1", finishGold},
      {"finish2", finishCamo},
      {"finish3", finishSteel},
  };
  // Pictures are written in list order, and the first failure ends the run with 1; files already
  // written stay in place.
  for (const Picture& p : pictures) {
    const Canvas c = p.draw();
    const auto file = out / (std::string(p.name) + ".png");
    if (!c.writePng(file)) {
      std::cerr << "menuart: cannot write " << file << '\n';
      return 1;
    }
  }
  return 0;
}
