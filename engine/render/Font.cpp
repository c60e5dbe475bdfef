#include "engine/render/Font.h"

#include <stb/stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <fstream>

#include "engine/core/Log.h"

namespace engine {
namespace {
// The atlas is as wide as it will ever be and starts a quarter as tall; it doubles in height
// when a glyph no longer fits (a whole run of the game's screens fills about 180 rows).
constexpr int kAtlasWidth = 1024, kAtlasFirstHeight = 256, kAtlasMaxHeight = 1024;
constexpr char32_t kReplacement = 0xFFFD;
}  // namespace

struct Font::Impl {
  stbtt_fontinfo info{};
  int ascent = 0, descent = 0, lineGap = 0;
};

Font::~Font() = default;

std::u32string decodeUtf8(std::string_view s) {
  std::u32string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    int len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    char32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
    bool ok = len > 0 && i + static_cast<std::size_t>(len) <= s.size();
    for (int k = 1; ok && k < len; ++k) {
      const unsigned char d = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
      if ((d & 0xC0) != 0x80) ok = false;
      cp = (cp << 6) | (d & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are invalid too.
    if (ok && ((len == 2 && cp < 0x80) || (len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000) || cp > 0x10FFFF ||
               (cp >= 0xD800 && cp <= 0xDFFF)))
      ok = false;
    if (!ok) {
      out.push_back(kReplacement);
      ++i;
      while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;  // skip its continuation bytes
      continue;
    }
    out.push_back(cp);
    i += static_cast<std::size_t>(len);
  }
  return out;
}

std::unique_ptr<Font> Font::load(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    logWarning("Font \"" + path + "\" is missing; text is not drawn");
    return nullptr;
  }
  std::unique_ptr<Font> f(new Font());
  // The whole file, kept for the run (glyphs are read from it as they are first drawn): sized
  // for it once, with no spare capacity.
  in.seekg(0, std::ios::end);
  const std::streamoff size = in.tellg();
  in.seekg(0, std::ios::beg);
  if (size > 0) {
    f->data_.resize(static_cast<std::size_t>(size));
    if (!in.read(reinterpret_cast<char*>(f->data_.data()), size)) f->data_.clear();
  }
  f->impl_ = std::make_unique<Impl>();
  const int offset = f->data_.empty() ? -1 : stbtt_GetFontOffsetForIndex(f->data_.data(), 0);
  if (offset < 0 || !stbtt_InitFont(&f->impl_->info, f->data_.data(), offset)) {
    logWarning("Font \"" + path + "\" is not a TrueType font; text is not drawn");
    return nullptr;
  }
  stbtt_GetFontVMetrics(&f->impl_->info, &f->impl_->ascent, &f->impl_->descent, &f->impl_->lineGap);
  f->atlas_ = emptyAtlas(kAtlasFirstHeight);
  f->skyline_ = {{1, 1, kAtlasWidth - 1}};  // a clear column and row at the edges
  return f;
}

TextureRef Font::emptyAtlas(int height) {
  // White glyphs: their coverage alone is kept, a quarter of the memory of RGBA pixels.
  auto atlas = Texture::coverage(kAtlasWidth, height, "font atlas");
  atlas->mipmaps = false;  // glyphs are rasterised at the size they are drawn
  return atlas;
}

void Font::growAtlas() {
  const int oldHeight = atlas_->height(), height = oldHeight * 2;
  TextureRef grown = emptyAtlas(height);
  std::copy(atlas_->pixels().begin(), atlas_->pixels().end(), grown->mutablePixels().begin());
  // Rows keep their place from the bottom; their texture coordinates shrink with the height.
  const float k = static_cast<float>(oldHeight) / static_cast<float>(height);
  for (auto& [key, g] : glyphs_) {
    g.uv0.y *= k;
    g.uv1.y *= k;
  }
  atlas_ = std::move(grown);
}

namespace {

std::string& defaultFontPath() {
  static std::string path = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  return path;
}

}  // namespace

void Font::setDefaultPath(std::string path) {
  if (!path.empty()) defaultFontPath() = std::move(path);
}

Font* Font::defaultFont() {
  static std::unique_ptr<Font> font = load(defaultFontPath());
  return font.get();
}

const Font::Glyph& Font::glyph(char32_t cp, int size) {
  const std::uint64_t key = (static_cast<std::uint64_t>(cp) << 16) | static_cast<std::uint64_t>(size);
  if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;
  stbtt_fontinfo& info = impl_->info;
  int index = stbtt_FindGlyphIndex(&info, static_cast<int>(cp));
  if (index == 0 && cp > 0x20) index = stbtt_FindGlyphIndex(&info, static_cast<int>(kReplacement));
  const float scale = stbtt_ScaleForPixelHeight(&info, static_cast<float>(size));
  int adv = 0, lsb = 0, x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  stbtt_GetGlyphHMetrics(&info, index, &adv, &lsb);
  stbtt_GetGlyphBitmapBox(&info, index, scale, scale, &x0, &y0, &x1, &y1);
  Glyph g{};
  g.advance = static_cast<float>(adv) * scale;
  const int w = x1 - x0, h = y1 - y0;
  if (w > 0 && h > 0) {
    int ax = 0, ay = 0;
    bool placed = placeBox(w + 1, h + 1, atlas_->height(), ax, ay);
    while (!placed && atlas_->height() < kAtlasMaxHeight) {
      growAtlas();
      placed = placeBox(w + 1, h + 1, atlas_->height(), ax, ay);
    }
    if (!placed) {
      // Full: start a fresh atlas (glyphs are rasterised again as they are used).
      glyphs_.clear();
      auto& px = atlas_->mutablePixels();
      std::fill(px.begin(), px.end(), std::uint8_t{0});
      skyline_ = {{1, 1, kAtlasWidth - 1}};
      return glyph(cp, size);
    }
    takeBox(ax, ay, w + 1, h + 1);
    std::vector<unsigned char> bitmap(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    stbtt_MakeGlyphBitmap(&info, bitmap.data(), w, h, w, scale, scale, index);
    // Only the glyph's rows are uploaded again. Bitmap rows run top down; atlas rows bottom up.
    auto& px = atlas_->mutableRows(ay, ay + h);
    for (int r = 0; r < h; ++r)
      for (int c = 0; c < w; ++c) {
        const std::size_t at = static_cast<std::size_t>(ay + h - 1 - r) * kAtlasWidth + static_cast<std::size_t>(ax + c);
        px[at] = bitmap[static_cast<std::size_t>(r) * static_cast<std::size_t>(w) + static_cast<std::size_t>(c)];
      }
    const float aw = kAtlasWidth, ah = static_cast<float>(atlas_->height());
    g.uv0 = {static_cast<float>(ax) / aw, static_cast<float>(ay) / ah};
    g.uv1 = {static_cast<float>(ax + w) / aw, static_cast<float>(ay + h) / ah};
    g.x0 = static_cast<float>(x0);
    g.x1 = static_cast<float>(x1);
    g.y0 = static_cast<float>(-y1);  // stb's y runs down
    g.y1 = static_cast<float>(-y0);
  }
  return glyphs_.emplace(key, g).first->second;
}

bool Font::placeBox(int w, int h, int height, int& x, int& y) const {
  int bestTop = height + 1, bestWaste = 0;
  for (std::size_t i = 0; i < skyline_.size() && skyline_[i].x + w <= kAtlasWidth; ++i) {
    // The box's left edge at span i: it rests on the highest span under it, and leaves the
    // texels between that and the lower spans empty.
    const int right = skyline_[i].x + w;
    int at = 0, under = 0;
    for (std::size_t j = i; j < skyline_.size() && skyline_[j].x < right; ++j) {
      at = std::max(at, skyline_[j].y);
      under += (std::min(skyline_[j].x + skyline_[j].width, right) - skyline_[j].x) * skyline_[j].y;
    }
    const int waste = at * w - under;
    if (at + h < bestTop || (at + h == bestTop && waste < bestWaste)) {
      bestTop = at + h;
      bestWaste = waste;
      x = skyline_[i].x;
      y = at;
    }
  }
  return bestTop <= height;
}

void Font::takeBox(int x, int y, int w, int h) {
  std::vector<Span> next;
  next.reserve(skyline_.size() + 2);
  bool added = false;
  for (const Span& s : skyline_) {
    const int end = s.x + s.width;
    if (end <= x || s.x >= x + w) {  // beside the box
      next.push_back(s);
      continue;
    }
    // Under the box: what sticks out on either side stays.
    if (s.x < x) next.push_back({s.x, s.y, x - s.x});
    if (!added) next.push_back({x, y + h, w}), added = true;
    if (end > x + w) next.push_back({x + w, s.y, end - x - w});
  }
  // Neighbours at the same height are one span.
  skyline_.clear();
  for (const Span& s : next) {
    if (!skyline_.empty() && skyline_.back().y == s.y && skyline_.back().x + skyline_.back().width == s.x)
      skyline_.back().width += s.width;
    else
      skyline_.push_back(s);
  }
}

float Font::advance(char32_t cp, char32_t next, int size) {
  float a = glyph(cp, size).advance;
  if (next) {
    const float scale = stbtt_ScaleForPixelHeight(&impl_->info, static_cast<float>(size));
    a += static_cast<float>(stbtt_GetCodepointKernAdvance(&impl_->info, static_cast<int>(cp), static_cast<int>(next))) * scale;
  }
  return a;
}

std::vector<Font::Line> Font::breakLines(const std::u32string& t, int size, float wrapWidth) {
  std::vector<Line> lines;
  std::size_t start = 0;
  float width = 0;
  std::size_t lastSpace = std::string::npos;
  float widthAtSpace = 0;
  for (std::size_t i = 0; i <= t.size(); ++i) {
    if (i == t.size() || t[i] == U'\n') {
      lines.push_back({start, i, width});
      start = i + 1;
      width = 0;
      lastSpace = std::string::npos;
      continue;
    }
    const float a = advance(t[i], i + 1 < t.size() ? t[i + 1] : 0, size);
    if (wrapWidth > 0 && width + a > wrapWidth && i > start && t[i] != U' ') {
      if (lastSpace != std::string::npos) {
        // Break at the last space; the next line starts after it.
        lines.push_back({start, lastSpace, widthAtSpace});
        start = lastSpace + 1;
        width = 0;
        for (std::size_t k = start; k < i; ++k) width += advance(t[k], t[k + 1], size);
      } else {
        lines.push_back({start, i, width});  // one long word: break inside it
        start = i;
        width = 0;
      }
      lastSpace = std::string::npos;
    }
    if (t[i] == U' ') {
      lastSpace = i;
      widthAtSpace = width;
    }
    width += a;
  }
  return lines;
}

void Font::layout(std::string_view utf8, float pixelSize, Rect rect, float alignX, float alignY, bool wrap,
                  std::vector<GlyphQuad>& out) {
  const int size = std::clamp(static_cast<int>(std::lround(pixelSize)), 1, 512);
  const std::u32string t = decodeUtf8(utf8);
  const auto lines = breakLines(t, size, wrap ? rect.width : 0);
  const float scale = stbtt_ScaleForPixelHeight(&impl_->info, static_cast<float>(size));
  const float ascent = static_cast<float>(impl_->ascent) * scale;
  const float lineH = static_cast<float>(impl_->ascent - impl_->descent + impl_->lineGap) * scale;
  const float blockH = static_cast<float>(lines.size() - 1) * lineH + static_cast<float>(size);
  float top = rect.y + rect.height - (rect.height - blockH) * alignY;
  for (const Line& line : lines) {
    float pen = std::round(rect.x + (rect.width - line.width) * alignX);
    const float baseline = std::round(top - ascent);
    for (std::size_t i = line.begin; i < line.end; ++i) {
      const Glyph& g = glyph(t[i], size);
      if (g.x1 > g.x0)
        out.push_back({{pen + g.x0, baseline + g.y0, g.x1 - g.x0, g.y1 - g.y0}, g.uv0, g.uv1});
      pen += advance(t[i], i + 1 < line.end ? t[i + 1] : 0, size);
    }
    top -= lineH;
  }
}

vec2 Font::measure(std::string_view utf8, float pixelSize, float wrapWidth) {
  const int size = std::clamp(static_cast<int>(std::lround(pixelSize)), 1, 512);
  const std::u32string t = decodeUtf8(utf8);
  const auto lines = breakLines(t, size, wrapWidth);
  const float scale = stbtt_ScaleForPixelHeight(&impl_->info, static_cast<float>(size));
  const float lineH = static_cast<float>(impl_->ascent - impl_->descent + impl_->lineGap) * scale;
  float w = 0;
  for (const Line& l : lines) w = std::max(w, l.width);
  return {w, static_cast<float>(lines.size() - 1) * lineH + static_cast<float>(size)};
}

}  // namespace engine
