#pragma once
// A texture on the CPU side: RGBA8 pixels, row 0 at the bottom. The GL back end uploads
// it when it is first drawn and again after the pixels change. A coverage texture (a font's
// atlas) is white throughout and keeps only its alpha, one byte a pixel, here and in GL.
//
// A deferred texture knows its size at once but makes its pixels only when they are first
// read (drawing reads them; a headless run draws nothing and so makes nothing). Pixels that
// can be made again are let go once the back end holds its own copy, and made again if it
// ever needs them (a new back end); changing the pixels makes them the texture's own.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Texture {
 public:
  Texture(int width, int height, std::string name = {});

  /// Decodes PNG, JPEG or another stb_image format from memory; nullptr (and a log line) when it cannot.
  static std::shared_ptr<Texture> decode(const std::uint8_t* data, std::size_t size, std::string name = {});
  /// As decode, but a texture that does not decode becomes a checkerboard (after the log line).
  static std::shared_ptr<Texture> decodeOrCheckerboard(const std::uint8_t* data, std::size_t size, std::string name = {});
  /// A checkerboard, the stand-in for a texture that did not decode.
  static std::shared_ptr<Texture> checkerboard(int size = 64, Color a = Color::white(), Color b = Color::gray());
  /// A texture of one colour.
  static std::shared_ptr<Texture> solid(Color c, int size = 4);
  /// A white texture, clear to start with, of which only the alpha is kept: its pixels are one
  /// byte each (the alpha), and setPixel keeps only a colour's alpha.
  static std::shared_ptr<Texture> coverage(int width, int height, std::string name = {});

  /// Fills `pixels` (width × height RGBA8, or one byte each for a coverage texture, row 0 at the
  /// bottom, already sized); false when it cannot.
  using Maker = std::function<bool(std::vector<std::uint8_t>& pixels)>;
  /// A deferred texture: `make` runs when the pixels are first read, and again after releasePixels().
  /// A maker that fails leaves the texture clear (after a log line) and is not asked again.
  static std::shared_ptr<Texture> deferred(int width, int height, std::string name, Maker make);
  /// A deferred coverage texture: as coverage(), but `make` fills width × height bytes, the alpha
  /// of each pixel, when they are first read (a mask drawn in one colour: the tint gives it).
  static std::shared_ptr<Texture> deferredCoverage(int width, int height, std::string name, Maker make);
  /// A deferred texture decoded from PNG, JPEG or another stb_image format held in memory (kept
  /// compressed: `data` is shared, not copied). Only the header is read now; nullptr (and a log
  /// line) when the header does not read.
  static std::shared_ptr<Texture> decodeDeferred(std::shared_ptr<const std::string> data, std::string name = {});

  int width() const { return width_; }
  int height() const { return height_; }
  /// Bytes per pixel in pixels(): 4 (RGBA8), or 1 for a coverage texture (alpha alone).
  int bytesPerPixel() const { return bytesPerPixel_; }
  const std::string& name() const { return name_; }
  void setName(std::string n) { name_ = std::move(n); }

  Color pixel(int x, int y) const;
  void setPixel(int x, int y, Color c);
  const std::vector<std::uint8_t>& pixels() const {
    if (pixels_.empty()) makePixels();
    return pixels_;
  }
  std::vector<std::uint8_t>& mutablePixels();
  /// The pixels, to change rows [y0, y1) only: the back end then uploads just the rows changed
  /// since its last upload, as long as every change since came this way (a font's atlas).
  std::vector<std::uint8_t>& mutableRows(int y0, int y1);
  /// Changes whenever the pixels change, so the back end knows when to upload again.
  std::uint64_t version() const { return version_; }
  /// When every change after version `since` went through mutableRows: true, with the rows
  /// they touched (at most) in [y0, y1).
  bool rowsChangedSince(std::uint64_t since, int& y0, int& y1) const;

  /// Whether the pixels are in memory now (a deferred texture's are not until read, nor after a release).
  bool hasPixels() const { return !pixels_.empty(); }
  /// Lets the pixels go when they can be made again; true when they went.
  bool releasePixels();

  /// Drawn with mipmaps when seen small. Off for soft shapes (round shadows, glows) laid on
  /// surfaces seen at a grazing angle: their smallest mipmaps would turn them into squares.
  bool mipmaps = true;
  /// The smaller mipmap levels, made by the texture itself instead of the back end's average of
  /// each level (null: the back end's): returns levels 1, 2, ... down to 1 x 1, each half the size
  /// of the one above (at least 1 on each side), as RGBA8 rows. Called at each upload; the result
  /// is not kept. For marks thinner than a texel of the small levels that must not fade away.
  std::function<std::vector<std::vector<std::uint8_t>>()> mipChain;

  /// Opaque handle of the drawing back end (0 until uploaded).
  std::uint32_t backendHandle = 0;
  std::uint64_t backendVersion = 0;

 private:
  void makePixels() const;
  /// Makes the pixels if they are not in memory and drops the maker: they are about to change.
  void ownPixels();

  int width_, height_;
  int bytesPerPixel_ = 4;
  std::string name_;
  mutable std::vector<std::uint8_t> pixels_;
  mutable Maker maker_;
  std::uint64_t version_ = 1;
  // The run of row changes that brought the pixels from version rowsBase_ to rowsTop_.
  std::uint64_t rowsBase_ = 0, rowsTop_ = 0;
  int rowsFrom_ = 0, rowsTo_ = 0;
};

using TextureRef = std::shared_ptr<Texture>;

/// A region of a texture, as UI images draw them.
struct Sprite {
  TextureRef texture;
  Rect region;  // in pixels of the texture; empty: the whole texture
  std::string name;
};

using SpriteRef = std::shared_ptr<Sprite>;

}  // namespace engine
