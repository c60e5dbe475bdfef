#pragma once
// A TrueType font rasterised on demand into one atlas texture, and text laid out in a
// rectangle: UTF-8 (bad bytes show as U+FFFD), line breaks at '\n' and, when asked, at the
// rectangle's width, aligned horizontally and vertically. Sizes are pixel heights (ascent
// to descent). Rectangles are in screen pixels with the origin at the bottom left.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace engine {

/// One glyph to draw: where on the screen and which part of the atlas.
struct GlyphQuad {
  Rect rect;
  vec2 uv0, uv1;  // bottom-left and top-right in the atlas
};

class Font {
 public:
  ~Font();
  /// Loads a font file; nullptr and a log line when it is missing or not a font.
  static std::unique_ptr<Font> load(const std::string& path);
  /// The font file of defaultFont() (DejaVu Sans unless the host sets another before first use).
  static void setDefaultPath(std::string path);
  /// The default font, loaded on first use; nullptr when missing (logged once).
  static Font* defaultFont();

  /// Lays out text in `rect`: `alignX` 0 left .. 1 right, `alignY` 0 top .. 1 bottom. Appends to `out`.
  void layout(std::string_view utf8, float pixelSize, Rect rect, float alignX, float alignY, bool wrap,
              std::vector<GlyphQuad>& out);
  /// Width and height of the text laid out without a width limit (or wrapped at `wrapWidth` when > 0).
  vec2 measure(std::string_view utf8, float pixelSize, float wrapWidth = 0);
  /// The atlas the glyph quads point into (white, coverage in alpha); it fills, and grows (a new
  /// texture), as glyphs are used.
  const TextureRef& atlas() const { return atlas_; }

 private:
  struct Glyph {
    vec2 uv0, uv1;
    float x0, y0, x1, y1;  // bitmap box relative to the pen on the baseline, y up, pixels
    float advance;
  };
  struct Line {
    std::size_t begin, end;  // into the code points
    float width;
  };
  Font() = default;
  static TextureRef emptyAtlas(int height);
  /// Doubles the atlas's height, keeping the glyphs where they are.
  void growAtlas();
  /// Finds room for a w × h box in the atlas (a glyph and its clear gap), as low as it goes:
  /// false when it goes past `height` rows.
  bool placeBox(int w, int h, int height, int& x, int& y) const;
  /// Takes the box found by placeBox into the skyline.
  void takeBox(int x, int y, int w, int h);
  const Glyph& glyph(char32_t cp, int size);
  float advance(char32_t cp, char32_t next, int size);
  std::vector<Line> breakLines(const std::u32string& text, int size, float wrapWidth);

  struct Impl;
  std::unique_ptr<Impl> impl_;
  std::vector<std::uint8_t> data_;
  TextureRef atlas_;
  std::unordered_map<std::uint64_t, Glyph> glyphs_;
  // The top of the glyphs placed so far, left to right: spans of columns [x, x + width) whose
  // lowest free row is y. A glyph goes where its top ends lowest, so the glyphs of a run
  // of screens, at twenty sizes or more, fill the rows with few gaps between them.
  struct Span {
    int x, y, width;
  };
  std::vector<Span> skyline_;
};

/// UTF-8 to code points; every invalid byte sequence becomes one U+FFFD.
std::u32string decodeUtf8(std::string_view bytes);

}  // namespace engine
