// Text and UI drawing without a GPU: UTF-8 decoding, font loading and layout, and the
// triangles the UI and overlay drawing hand to the GL back end (a recording target here).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/input/Screen.h"
#include "engine/render/Font.h"
#include "engine/render/gl/GlUi.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Overlay.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "tests/testkit/Harness.h"

namespace {

using namespace engine;

TEST(Utf8, DecodesAndReplacesEachBadSequenceOnce) {
  struct Case {
    std::string in;
    std::u32string out;
  };
  const std::vector<Case> cases{
      {"abc", U"abc"},
      {"\xC3\xA9t\xC3\xA9", U"\u00E9t\u00E9"},
      {"\xE2\x80\x94", U"\u2014"},
      {"\xF0\x9F\x8E\xAF", U"\U0001F3AF"},
      {"a\xFFz", U"a\uFFFDz"},
      {"\xE2\x80", U"\uFFFD"},              // cut short
      {"\xC0\xAF", U"\uFFFD"},              // overlong
      {"\xED\xA0\x80", U"\uFFFD"},          // a surrogate
      {"\xE2\x28\xA1", U"\uFFFD(\uFFFD"},   // bad continuation: the stray byte is its own error
  };
  for (const Case& c : cases) EXPECT_EQ(decodeUtf8(c.in), c.out) << c.in;
}

TEST(FontTest, AMissingFontIsLoggedAndGivesNothing) {
  testkit::Harness h;
  EXPECT_EQ(Font::load("/nonexistent/font.ttf"), nullptr);
  EXPECT_TRUE(testkit::Harness::logged("Font \"/nonexistent/font.ttf\" is missing; text is not drawn"));
}

TEST(FontTest, LaysTextOutInsideItsRectangleAsAligned) {
  Font* font = Font::defaultFont();
  if (!font) GTEST_SKIP() << "DejaVu Sans is not installed";
  const Rect r{100, 100, 400, 200};
  struct Case {
    float ax, ay;
  };
  for (const Case c : {Case{0, 0}, Case{0.5f, 0.5f}, Case{1, 1}}) {
    std::vector<GlyphQuad> q;
    font->layout("Héllo, wörld", 24, r, c.ax, c.ay, false, q);
    ASSERT_EQ(q.size(), 11u);  // the space draws nothing
    float lo = 1e9f, hi = -1e9f, bottom = 1e9f, top = -1e9f;
    for (const auto& g : q) {
      lo = std::min(lo, g.rect.x);
      hi = std::max(hi, g.rect.x + g.rect.width);
      bottom = std::min(bottom, g.rect.y);
      top = std::max(top, g.rect.y + g.rect.height);
    }
    EXPECT_GE(lo, r.x - 2);
    EXPECT_LE(hi, r.x + r.width + 2);
    const float slackLeft = lo - r.x, slackRight = r.x + r.width - hi;
    if (c.ax == 0) {
      EXPECT_LT(slackLeft, 4);
      EXPECT_NEAR(top, r.y + r.height, 6);
    } else if (c.ax == 1) {
      EXPECT_LT(slackRight, 4);
      EXPECT_NEAR(bottom, r.y, 8);
    } else {
      EXPECT_NEAR(slackLeft, slackRight, 4);
      EXPECT_NEAR(r.y + r.height - top, bottom - r.y, 8);
    }
  }
  // Wrapping at the width: every line fits, and there are more lines than without.
  const std::string words = "the quick brown fox jumps over the lazy dog again and again";
  const vec2 one = font->measure(words, 20);
  const vec2 wrapped = font->measure(words, 20, 150);
  EXPECT_LE(wrapped.x, 150);
  EXPECT_GT(wrapped.y, one.y * 2);
  EXPECT_EQ(font->measure("a\nb", 20).y, font->measure("a", 20).y + (font->measure("a\nb\nc", 20).y - font->measure("a\nb", 20).y));
}

TEST(FontTest, ANewGlyphChangesOnlyItsRowsOfTheAtlas) {
  Font* font = Font::defaultFont();
  if (!font) GTEST_SKIP() << "DejaVu Sans is not installed";
  const TextureRef& atlas = font->atlas();
  std::vector<GlyphQuad> q;
  font->layout("Q", 97, {0, 0, 400, 200}, 0, 0, false, q);  // a size nothing else uses
  const std::uint64_t before = atlas->version();
  q.clear();
  font->layout("QW", 97, {0, 0, 400, 200}, 0, 0, false, q);  // Q is there; W is new
  ASSERT_EQ(q.size(), 2u);
  int y0 = -1, y1 = -1;
  ASSERT_TRUE(atlas->rowsChangedSince(before, y0, y1));
  const float size = static_cast<float>(atlas->height());
  EXPECT_LE(y0, static_cast<int>(q[1].uv0.y * size));
  EXPECT_GE(y1, static_cast<int>(q[1].uv1.y * size));
  EXPECT_LT(y1 - y0, 120);  // the glyph's rows, not the atlas
  EXPECT_FALSE(atlas->rowsChangedSince(atlas->version(), y0, y1));  // nothing since now

  // A change of any other kind means the whole picture again.
  Texture t(8, 8);
  const std::uint64_t v = t.version();
  t.mutableRows(2, 4);
  t.mutableRows(6, 7);
  ASSERT_TRUE(t.rowsChangedSince(v, y0, y1));
  EXPECT_EQ(y0, 2);
  EXPECT_EQ(y1, 7);
  t.setPixel(0, 0, Color::red());
  EXPECT_FALSE(t.rowsChangedSince(v, y0, y1));
  const std::uint64_t w = t.version();
  t.mutableRows(1, 2);
  EXPECT_TRUE(t.rowsChangedSince(w, y0, y1));
  EXPECT_FALSE(t.rowsChangedSince(v, y0, y1));
}

TEST(FontTest, TheAtlasGrowsAsGlyphsComeAndKeepsTheEarlierOnesWhereTheirQuadsPoint) {
  std::unique_ptr<Font> font = Font::load("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
  if (!font) GTEST_SKIP() << "DejaVu Sans is not installed";
  const int first = font->atlas()->height();
  EXPECT_LT(first, 1024) << "it starts small";
  std::vector<GlyphQuad> early;
  font->layout("A", 40, {0, 0, 400, 200}, 0, 0, false, early);
  ASSERT_EQ(early.size(), 1u);
  // Big letters until the atlas has had to grow.
  std::vector<GlyphQuad> q;
  for (int size = 60; size < 200 && font->atlas()->height() == first; size += 7)
    font->layout("MWQ@", static_cast<float>(size), {0, 0, 2000, 400}, 0, 0, false, q);
  const TextureRef atlas = font->atlas();
  ASSERT_GT(atlas->height(), first);
  EXPECT_EQ(atlas->width(), 1024);
  // The early glyph, laid out again, points at its coverage in the grown atlas.
  std::vector<GlyphQuad> again;
  font->layout("A", 40, {0, 0, 400, 200}, 0, 0, false, again);
  ASSERT_EQ(again.size(), 1u);
  EXPECT_NEAR(again[0].uv1.y, early[0].uv1.y * static_cast<float>(first) / static_cast<float>(atlas->height()), 1e-6f);
  const vec2 mid = (again[0].uv0 + again[0].uv1) * 0.5f;
  float coverage = 0;
  for (int dy = -3; dy <= 3; ++dy)
    coverage = std::max(coverage, atlas->pixel(static_cast<int>(mid.x * 1024) + dy, static_cast<int>(mid.y * static_cast<float>(atlas->height())) + dy).a);
  EXPECT_GT(coverage, 0.5f);
}

TEST(FontTest, GlyphsOfManySizesPackTightlyWithoutOverlapping) {
  std::unique_ptr<Font> font = Font::load("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
  if (!font) GTEST_SKIP() << "DejaVu Sans is not installed";
  // The sizes of a run of screens, each with its own letters, in the order screens ask for them.
  const std::string letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789:%!";
  std::vector<GlyphQuad> q;
  for (int size = 16; size <= 64; size += 3)
    for (std::size_t i = 0; i < letters.size(); i += 4) {
      const std::string some = letters.substr(i, (static_cast<std::size_t>(size) + i) % 9 + 1);
      font->layout(some, static_cast<float>(size), {0, 0, 4000, 400}, 0, 0, false, q);
    }
  q.clear();
  for (int size = 16; size <= 64; size += 3) font->layout(letters, static_cast<float>(size), {0, 0, 4000, 400}, 0, 0, false, q);
  const TextureRef atlas = font->atlas();
  struct Box {
    int x0, y0, x1, y1;
  };
  std::vector<Box> boxes;
  long area = 0;
  int top = 0;
  for (const GlyphQuad& g : q) {
    const Box b{static_cast<int>(std::lround(g.uv0.x * 1024)), static_cast<int>(std::lround(g.uv0.y * atlas->height())),
                static_cast<int>(std::lround(g.uv1.x * 1024)), static_cast<int>(std::lround(g.uv1.y * atlas->height()))};
    EXPECT_EQ(b.x1 - b.x0, static_cast<int>(g.rect.width));  // the glyph's pixels, one texel each
    EXPECT_EQ(b.y1 - b.y0, static_cast<int>(g.rect.height));
    bool same = false;  // a glyph laid out twice points at one place
    for (const Box& o : boxes) {
      same = same || (o.x0 == b.x0 && o.y0 == b.y0 && o.x1 == b.x1 && o.y1 == b.y1);
      if (!same) {
        ASSERT_TRUE(b.x1 <= o.x0 || o.x1 <= b.x0 || b.y1 <= o.y0 || o.y1 <= b.y0) << "two glyphs share texels";
      }
    }
    if (same) continue;
    boxes.push_back(b);
    area += static_cast<long>(b.x1 - b.x0 + 1) * (b.y1 - b.y0 + 1);
    top = std::max(top, b.y1 + 1);
  }
  EXPECT_GT(boxes.size(), 900u);
  // Rows below the highest glyph are mostly glyphs: a tenth or so of gaps, not a third.
  EXPECT_GT(static_cast<double>(area) / (1024.0 * top), 0.8) << top << " rows";
}

// Keeps every triangle handed over.
struct Recorder : GlUiTarget {
  struct Call {
    std::vector<UiVertex> v;
    TextureRef texture;
    bool opaque;
  };
  std::vector<Call> calls;
  TextureRef white = Texture::solid(Color::white());
  void drawTriangles(const std::vector<UiVertex>& v, const TextureRef& t, bool opaque) override { calls.push_back({v, t, opaque}); }
  const TextureRef& whiteTexture() const override { return white; }
  float area(const TextureRef& t, int opaque = -1) const {
    float a = 0;
    for (const auto& [v, tex, o] : calls) {
      if (tex != t || (opaque >= 0 && o != (opaque == 1))) continue;
      for (std::size_t i = 0; i + 2 < v.size(); i += 3) {
        const vec2 p(v[i].pos[0], v[i].pos[1]), q(v[i + 1].pos[0], v[i + 1].pos[1]), r(v[i + 2].pos[0], v[i + 2].pos[1]);
        a += std::abs((q.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q.y - p.y)) / 2;
      }
    }
    return a;
  }
};

TEST(UiDrawing, RadialFillCoversItsShareAndTextDrawsInTheAtlas) {
  testkit::Harness h;
  Image* ring = nullptr;
  TextureRef tex = Texture::checkerboard(16);
  h.addScene("ui", [&](engine::Scene&) {
    GameObject* c = GameObject::create("Canvas");
    c->addComponent<Canvas>();
    GameObject* img = GameObject::create("Ring", &c->transform());
    img->addComponent<UiRect>()->place({0, 0}, {100, 60}, {50, 30});
    ring = img->addComponent<Image>();
    ring->texture = tex;
    ring->fillMethod = FillMethod::Radial360;
    GameObject* label = GameObject::create("Label", &c->transform());
    label->addComponent<UiRect>()->place({0.5f, 0.5f}, {300, 40});
    auto* t = label->addComponent<Text>();
    t->text = "PLAY";
    t->fontSize = 20;
  });
  h.load("ui");
  // The fill sweeps an angle from the top: whole quarter turns cover whole quarters of the rectangle.
  for (float amount : {0.0f, 0.25f, 0.5f, 0.75f, 1.0f}) {
    ring->setFillAmount(amount);
    Recorder rec;
    drawCanvases(rec);
    EXPECT_NEAR(rec.area(tex), 6000 * amount, 6000 * 0.01f) << "fill " << amount;
    if (Font::defaultFont()) {
      EXPECT_GT(rec.area(Font::defaultFont()->atlas()), 50) << "the label's glyphs";
    }
  }
}

TEST(UiDrawing, OverlayTexturesKeepTheirAspectWhenFitted) {
  testkit::Harness h;
  TextureRef wide = std::make_shared<Texture>(200, 100);
  h.engine().system<OverlaySystem>().draw();  // a frame's records start empty
  Overlay::texture({0, 0, 100, 100}, wide, ScaleMode::ScaleToFit);
  Overlay::setColor({1, 0, 0, 0.5f});
  Overlay::box({10, 10, 50, 20});
  Recorder rec;
  drawOverlayRecords(rec);
  EXPECT_NEAR(rec.area(wide), 100 * 50, 1);
  ASSERT_GE(rec.calls.size(), 2u);
  const UiVertex& boxCorner = rec.calls.back().v.front();
  EXPECT_EQ(boxCorner.color[3], 77);  // the box's 0.6 alpha background times the current colour's 0.5
}

// Works out picture layouts as the GL back end does.
struct LayoutRecorder : Recorder {
  std::vector<PictureLayout> layouts;
  const PictureLayout& layout(const TextureRef& t) override { return layouts.emplace_back(layoutOf(*t)); }
  LayoutRecorder() { layouts.reserve(16); }
};

// 128 x 128: clear but for an opaque block in the lower left (texels 0..47, black left of
// x 24 and white from it) and one half-clear texel at (100, 100).
TextureRef maskPicture() {
  auto t = std::make_shared<Texture>(128, 128, "mask");
  std::fill(t->mutablePixels().begin(), t->mutablePixels().end(), std::uint8_t{0});
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 48; ++x) t->setPixel(x, y, x < 24 ? Color::black() : Color::white());
  t->setPixel(100, 100, {1, 1, 1, 0.5f});
  return t;
}

TEST(PictureLayoutTest, CellsAreClearOpaqueSolidOrMixedCountingTheTexelsTheFilterReaches) {
  const PictureLayout l = layoutOf(*maskPicture());
  ASSERT_EQ(l.cellSize, 8);
  ASSERT_EQ(l.cols, 16);
  ASSERT_EQ(l.rows, 16);
  EXPECT_FALSE(l.opaque);
  EXPECT_FALSE(l.uniform);
  EXPECT_EQ(l.at(1, 2), PictureLayout::Solid);    // inside the block's black part
  EXPECT_EQ(l.at(4, 2), PictureLayout::Solid);    // and its white part
  EXPECT_EQ(l.rgbaAt(1, 2), 0xff000000u);
  EXPECT_EQ(l.rgbaAt(4, 2), 0xffffffffu);
  EXPECT_EQ(l.at(2, 2), PictureLayout::Opaque);   // the white texel 24 lies one step beyond it
  EXPECT_EQ(l.at(3, 2), PictureLayout::Opaque);   // black and white
  EXPECT_EQ(l.rgbaAt(3, 2), 0u);
  EXPECT_EQ(l.at(5, 2), PictureLayout::Mixed);    // the clear texel 48 lies one step beyond it
  EXPECT_EQ(l.at(6, 2), PictureLayout::Mixed);    // the block's edge texel 47 lies one step beyond it
  EXPECT_EQ(l.at(7, 2), PictureLayout::Clear);
  EXPECT_EQ(l.at(0, 0), PictureLayout::Mixed);    // the picture repeats: the clear top row borders it
  EXPECT_EQ(l.at(15, 2), PictureLayout::Mixed);   // and the block borders the right edge
  EXPECT_EQ(l.at(12, 12), PictureLayout::Mixed);  // the lone texel at 100
  EXPECT_EQ(l.at(11, 12), PictureLayout::Clear);  // one step short of it: it starts a cell (96)
  EXPECT_EQ(l.at(12, 11), PictureLayout::Clear);

  const PictureLayout solid = layoutOf(*Texture::solid({0.2f, 0.4f, 0.6f, 1}, 128));
  EXPECT_TRUE(solid.uniform);
  EXPECT_TRUE(solid.opaque);
  EXPECT_EQ(solid.cellSize, 0);
  EXPECT_NEAR(solid.colour.g, 0.4f, 0.01f);
}

TEST(PictureLayoutTest, LargePicturesDrawTheirNonClearCellsOnlyOpaqueOnesUnblendedAndSolidOnesFlat) {
  testkit::Harness h;
  const TextureRef mask = maskPicture();
  h.engine().system<OverlaySystem>().draw();
  Overlay::texture({0, 0, 512, 512}, mask);  // four screen pixels a texel
  LayoutRecorder rec;
  drawOverlayRecords(rec);
  // Inside the block 4 x 4 cells, 32 texels a side: the two columns of one colour flat and
  // unblended in their colours, the two where black meets white sampled and unblended; the
  // cells the block's edges reach (8 x 8 of them, round the picture's edges too) and the texel
  // at 100 blended; nothing over the clear cells. Screen pixels: 16 a texel.
  EXPECT_NEAR(rec.area(mask, 1), 16 * 32 * 16, 1);
  EXPECT_NEAR(rec.area(rec.white, 1), 16 * 32 * 16, 1);
  EXPECT_NEAR(rec.area(rec.white, 0), 0, 1);
  EXPECT_NEAR(rec.area(mask, 0), (64 * 64 - 32 * 32 + 8 * 8) * 16, 1);
  for (const auto& call : rec.calls)
    if (call.texture == rec.white)
      for (const UiVertex& v : call.v) {
        const int want = v.pos[0] < 24 * 4 ? 0 : 255;  // black cells left of x 24, white from it
        EXPECT_EQ(v.color[0], want);
        EXPECT_EQ(v.color[3], 255);
      }
  // Each vertex keeps the texture coordinate the whole picture has at its place.
  const float bottom = static_cast<float>(Screen::height()) - 512;
  for (const auto& call : rec.calls)
    for (const UiVertex& v : call.v) {
      EXPECT_NEAR(v.uv[0], v.pos[0] / 512, 1e-4f);
      EXPECT_NEAR(v.uv[1], (v.pos[1] - bottom) / 512, 1e-4f);
    }

  // Tinted see-through, the opaque and solid cells blend too; drawn small or as one colour, the
  // picture is one quad, one colour flat on white.
  h.engine().system<OverlaySystem>().draw();
  Overlay::setColor({1, 1, 1, 0.5f});
  Overlay::texture({0, 0, 512, 512}, mask);
  Overlay::setColor(Color::white());
  Overlay::texture({0, 0, 64, 64}, mask);
  const TextureRef red = Texture::solid(Color::red(), 8);
  Overlay::texture({0, 0, 300, 200}, red);
  LayoutRecorder tinted;
  drawOverlayRecords(tinted);
  EXPECT_NEAR(tinted.area(mask, 1), 0, 1);
  EXPECT_NEAR(tinted.area(tinted.white, 1), 0, 1);
  EXPECT_NEAR(tinted.area(mask, 0), (64 * 64 - 16 * 32 + 8 * 8) * 16 + 64 * 64, 1);
  EXPECT_NEAR(tinted.area(red), 0, 1);
  ASSERT_FALSE(tinted.calls.empty());
  EXPECT_EQ(tinted.calls.back().texture, tinted.white);
  EXPECT_NEAR(tinted.area(tinted.white), 300 * 200 + 16 * 32 * 16, 1);
  EXPECT_EQ(tinted.calls.back().v.front().color[1], 0);
}

}  // namespace
