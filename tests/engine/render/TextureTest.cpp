// Deferred textures: the size at once, the pixels when first read, let go and made again
// the same, kept once changed; pictures decoded from memory only when read.

#include <gtest/gtest.h>

#include <stb/stb_image_write.h>

#include <algorithm>
#include <memory>
#include <string>

#include "engine/render/ProceduralTextures.h"
#include "engine/render/Texture.h"
#include "tests/testkit/Harness.h"

namespace {

using namespace engine;

// A maker that paints pixel i with i's low byte and counts its runs.
Texture::Maker counting(int& runs) {
  return [&runs](std::vector<std::uint8_t>& px) {
    ++runs;
    for (std::size_t i = 0; i < px.size(); ++i) px[i] = static_cast<std::uint8_t>(i);
    return true;
  };
}

TEST(DeferredTexture, MakesItsPixelsWhenReadAndAgainAfterLettingThemGo) {
  int runs = 0;
  const TextureRef t = Texture::deferred(8, 4, "ramp", counting(runs));
  EXPECT_EQ(t->width(), 8);
  EXPECT_EQ(t->height(), 4);
  EXPECT_FALSE(t->hasPixels());
  EXPECT_EQ(runs, 0);

  const std::vector<std::uint8_t> first = t->pixels();
  EXPECT_EQ(first.size(), 8u * 4u * 4u);
  EXPECT_EQ(runs, 1);
  const std::uint64_t version = t->version();
  EXPECT_TRUE(t->releasePixels());
  EXPECT_FALSE(t->hasPixels());
  // Made again the same, and the same version: nothing to upload again.
  EXPECT_EQ(t->pixel(1, 0), (Color{4 / 255.0f, 5 / 255.0f, 6 / 255.0f, 7 / 255.0f}));
  EXPECT_EQ(t->pixels(), first);
  EXPECT_EQ(runs, 2);
  EXPECT_EQ(t->version(), version);

  // A coverage mask made so: one byte a pixel, read as white with that alpha.
  const TextureRef mask = Texture::deferredCoverage(8, 4, "mask", counting(runs));
  EXPECT_EQ(mask->bytesPerPixel(), 1);
  EXPECT_FALSE(mask->hasPixels());
  EXPECT_EQ(mask->pixels().size(), 8u * 4u);
  EXPECT_EQ(mask->pixel(5, 1), (Color{1, 1, 1, 13 / 255.0f}));
  EXPECT_TRUE(mask->releasePixels());
  EXPECT_EQ(mask->pixel(5, 1).a, 13 / 255.0f);
  EXPECT_EQ(runs, 4);
}

TEST(DeferredTexture, ChangedPixelsAndPlainTexturesAreNeverLetGo) {
  int runs = 0;
  const TextureRef painted = Texture::deferred(4, 4, "painted", counting(runs));
  painted->setPixel(0, 0, Color::white());
  EXPECT_FALSE(painted->releasePixels());
  EXPECT_EQ(painted->pixel(0, 0), Color::white());

  const TextureRef written = Texture::deferred(4, 4, "written", counting(runs));
  written->mutablePixels()[0] = 9;
  EXPECT_FALSE(written->releasePixels());
  EXPECT_EQ(written->pixels()[0], 9);

  const TextureRef plain = Texture::solid(Color::black());
  EXPECT_FALSE(plain->releasePixels());
  EXPECT_TRUE(plain->hasPixels());
  EXPECT_EQ(runs, 2);
}

TEST(DeferredTexture, AMakerThatFailsLeavesItClearAndIsAskedOnce) {
  testkit::Harness h;
  int runs = 0;
  const TextureRef t = Texture::deferred(2, 2, "broken", [&runs](std::vector<std::uint8_t>&) {
    ++runs;
    return false;
  });
  EXPECT_EQ(t->pixel(1, 1), Color::clear());
  EXPECT_FALSE(t->releasePixels());
  EXPECT_EQ(t->pixel(0, 0), Color::clear());
  EXPECT_EQ(runs, 1);
}

TEST(DeferredTexture, APictureInMemoryIsDecodedOnlyWhenRead) {
  testkit::Harness h;
  // A 3 x 2 PNG: red, green, blue over three greys (PNG rows run top down).
  const std::uint8_t rgba[] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255,
                               10, 10, 10, 255, 20, 20, 20, 255, 30, 30, 30, 128};
  auto png = std::make_shared<std::string>();
  stbi_write_png_to_func([](void* out, void* data, int size) { static_cast<std::string*>(out)->append(static_cast<char*>(data), static_cast<std::size_t>(size)); },
                         png.get(), 3, 2, 4, rgba, 12);
  const TextureRef t = Texture::decodeDeferred(png, "tiny");
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->width(), 3);
  EXPECT_EQ(t->height(), 2);
  EXPECT_FALSE(t->hasPixels());
  EXPECT_EQ(t->pixel(0, 1), (Color{1, 0, 0, 1}));  // the top row is row 1
  EXPECT_EQ(t->pixel(2, 0), (Color{30 / 255.0f, 30 / 255.0f, 30 / 255.0f, 128 / 255.0f}));
  EXPECT_TRUE(t->releasePixels());
  EXPECT_EQ(t->pixel(1, 1), (Color{0, 1, 0, 1}));

  // Bytes that are no picture give nothing, with a line; a body cut short reads clear.
  EXPECT_EQ(Texture::decodeDeferred(std::make_shared<std::string>("not a picture"), "junk"), nullptr);
  EXPECT_TRUE(testkit::Harness::logged("Texture \"junk\" does not decode"));
  const TextureRef cut = Texture::decodeDeferred(std::make_shared<std::string>(png->substr(0, 40)), "cut");
  ASSERT_NE(cut, nullptr);
  EXPECT_EQ(cut->pixel(0, 0), Color::clear());
  EXPECT_TRUE(testkit::Harness::logged("Texture \"cut\" does not decode"));
}

TEST(DeferredTexture, ProceduralTexturesAreWorkedOutWhenFirstRead) {
  const TextureRef rock = textures::rock();
  EXPECT_EQ(rock->width(), 256);
  const Color c = rock->pixel(10, 20);
  EXPECT_TRUE(rock->releasePixels());
  EXPECT_EQ(rock->pixel(10, 20), c);
  // The crate is drawn over the wood's grain.
  EXPECT_NE(textures::crate()->pixel(64, 64), Color::clear());
}

// A line 0.15 m wide across a 16 m square of asphalt, 64 texels a side: it shows at full size,
// and in every smaller level of the texture's own chain it still stands out from the asphalt
// beside it, down to where a texel is many times the line's width.
TEST(PaintedAsphalt, ThinPaintHoldsInEverySmallerLevel) {
  const Color white{1, 1, 1, 1};
  const TextureRef t = textures::paintedAsphalt("test_line", {16, 16}, 64, 64, Color{0.3f, 0.3f, 0.3f, 1},
                                                {{{0, 8 - 0.075f}, {16, 8 + 0.075f}, white}});
  ASSERT_TRUE(t->mipChain);
  const auto chain = t->mipChain();
  ASSERT_EQ(chain.size(), 6u);  // 32, 16, 8, 4, 2, 1
  // Brightness of a row of a level, and of the same level well away from the line.
  const auto row = [](const std::vector<std::uint8_t>& px, int size, int y) {
    float sum = 0;
    for (int x = 0; x < size; ++x) sum += px[static_cast<std::size_t>(y * size + x) * 4];
    return sum / static_cast<float>(size) / 255.0f;
  };
  // v = 8 m lies on the border of rows 31 and 32 of 64.
  EXPECT_GT(std::max(t->pixel(5, 31).r, t->pixel(5, 32).r) - t->pixel(5, 20).r, 0.2f);
  for (std::size_t level = 0; level + 2 < chain.size(); ++level) {
    const int size = 32 >> level;
    const float line = std::max(row(chain[level], size, size / 2 - 1), row(chain[level], size, size / 2));
    EXPECT_GT(line - row(chain[level], size, 0), 0.2f) << "level " << level + 1;
    EXPECT_EQ(chain[level].size(), static_cast<std::size_t>(size * size * 4));
  }
}

}  // namespace
