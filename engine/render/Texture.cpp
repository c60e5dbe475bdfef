/*
 * Builds textures from image bytes, patterns or a maker function, and keeps their bytes together
 * with a version number. An empty pixel buffer means "not made yet": a read fills it through
 * makePixels, and releasePixels can empty it again while the maker remains. Writers pass through
 * ownPixels, which drops the maker, and then raise the version. mutableRows also records the span
 * of rows touched, which rowsChangedSince reports to a holder of an older version.
 */
#include "engine/render/Texture.h"

#include <stb/stb_image.h>

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {
namespace {
// Adding 0.5 rounds to nearest: 0.5 gives 127.5 + 0.5 = 128, and 1.0 gives 255.5, cut to 255.
std::uint8_t toByte(float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }
}  // namespace

Texture::Texture(int width, int height, std::string name)
    : width_(std::max(1, width)), height_(std::max(1, height)), name_(std::move(name)),
      pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4, 255) {}

std::shared_ptr<Texture> Texture::decode(const std::uint8_t* data, std::size_t size, std::string name) {
  int w = 0, h = 0, channels = 0;
  // The flip flag is global to stb_image, so it is set before each decode.
  stbi_set_flip_vertically_on_load(1);  // row 0 at the bottom
  unsigned char* px = data && size ? stbi_load_from_memory(data, static_cast<int>(size), &w, &h, &channels, 4) : nullptr;
  if (!px) {
    logWarning("Texture \"" + name + "\" does not decode: " + (data && size ? stbi_failure_reason() : "no data"));
    return nullptr;
  }
  auto t = std::make_shared<Texture>(w, h, std::move(name));
  std::copy(px, px + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4, t->pixels_.begin());
  stbi_image_free(px);
  return t;
}

std::shared_ptr<Texture> Texture::decodeOrCheckerboard(const std::uint8_t* data, std::size_t size, std::string name) {
  // The name is copied here, not moved, because the fallback still needs it.
  if (auto t = decode(data, size, name)) return t;
  auto t = checkerboard(64, Color{1, 0, 1, 1}, Color::black());
  t->setName(std::move(name));
  return t;
}

std::shared_ptr<Texture> Texture::checkerboard(int size, Color a, Color b) {
  auto t = std::make_shared<Texture>(size, size, "checkerboard");
  // Size 64 gives cells of 8: pixel (8, 0) sums to 1 and takes b, (8, 8) sums to 2 and takes a.
  // Sizes under 8 use cells of one pixel, avoiding a division by zero.
  const int cell = std::max(1, size / 8);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) t->setPixel(x, y, ((x / cell + y / cell) % 2) ? b : a);
  return t;
}

std::shared_ptr<Texture> Texture::solid(Color c, int size) {
  auto t = std::make_shared<Texture>(size, size, "solid");
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) t->setPixel(x, y, c);
  return t;
}

std::shared_ptr<Texture> Texture::coverage(int width, int height, std::string name) {
  auto t = std::make_shared<Texture>(1, 1, std::move(name));
  t->width_ = std::max(1, width);
  t->height_ = std::max(1, height);
  t->bytesPerPixel_ = 1;
  t->pixels_.assign(static_cast<std::size_t>(t->width_) * static_cast<std::size_t>(t->height_), 0);
  return t;
}

std::shared_ptr<Texture> Texture::deferred(int width, int height, std::string name, Maker make) {
  auto t = std::make_shared<Texture>(1, 1, std::move(name));
  t->width_ = std::max(1, width);
  t->height_ = std::max(1, height);
  t->pixels_.clear();
  t->pixels_.shrink_to_fit();
  t->maker_ = std::move(make);
  return t;
}

std::shared_ptr<Texture> Texture::deferredCoverage(int width, int height, std::string name, Maker make) {
  auto t = deferred(width, height, std::move(name), std::move(make));
  // Setting this after deferred() is in time, since the buffer is only sized in makePixels.
  t->bytesPerPixel_ = 1;
  return t;
}

std::shared_ptr<Texture> Texture::decodeDeferred(std::shared_ptr<const std::string> data, std::string name) {
  int w = 0, h = 0, channels = 0;
  const auto* bytes = data ? reinterpret_cast<const stbi_uc*>(data->data()) : nullptr;
  const int size = data ? static_cast<int>(data->size()) : 0;
  if (!bytes || size == 0 || !stbi_info_from_memory(bytes, size, &w, &h, &channels)) {
    logWarning("Texture \"" + name + "\" does not decode: " + (size ? stbi_failure_reason() : "no data"));
    return nullptr;
  }
  // The maker needs its own copy, as name is moved away in the same call.
  const std::string label = name;
  return deferred(w, h, std::move(name), [data = std::move(data), w, h, label](std::vector<std::uint8_t>& out) {
    int dw = 0, dh = 0, channels = 0;
    stbi_set_flip_vertically_on_load(1);  // row 0 at the bottom
    unsigned char* px = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(data->data()),
                                              static_cast<int>(data->size()), &dw, &dh, &channels, 4);
    // The buffer was sized from the header, so a different decoded size would make the copy below
    // read the wrong extent.
    const bool ok = px && dw == w && dh == h;
    if (ok) std::copy(px, px + out.size(), out.begin());
    else logWarning("Texture \"" + label + "\" does not decode: " + (px ? "its size changed" : stbi_failure_reason()));
    stbi_image_free(px);
    return ok;
  });
}

void Texture::makePixels() const {
  pixels_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * static_cast<std::size_t>(bytesPerPixel_), 255);
  if (!maker_) return;
  if (!maker_(pixels_)) {
    std::fill(pixels_.begin(), pixels_.end(), std::uint8_t{0});
    // Without a maker releasePixels refuses, so the cleared pixels stay.
    maker_ = nullptr;  // clear from now on, and logged once
  }
}

void Texture::ownPixels() {
  // Must run before the maker is dropped, or its picture would be lost to plain white.
  if (pixels_.empty()) makePixels();
  maker_ = nullptr;  // changed pixels are the only copy
}

std::vector<std::uint8_t>& Texture::mutablePixels() {
  ownPixels();
  ++version_;
  return pixels_;
}

bool Texture::releasePixels() {
  if (!maker_ || pixels_.empty()) return false;
  // Swapping frees the storage, which clear() would keep. The version stays, so an uploaded copy
  // still counts as current.
  std::vector<std::uint8_t>().swap(pixels_);
  return true;
}

std::vector<std::uint8_t>& Texture::mutableRows(int y0, int y1) {
  y0 = std::clamp(y0, 0, height_);
  y1 = std::clamp(y1, y0, height_);
  ownPixels();
  // From version 5, rows [10, 20) then [30, 40) give base 5, top 7 and the span [10, 40). A
  // setPixel then makes version 8, so the next call starts a new run.
  if (rowsTop_ != version_) {  // something else changed the pixels since the last run of rows
    rowsBase_ = version_;
    rowsFrom_ = y0;
    rowsTo_ = y1;
  } else {
    rowsFrom_ = std::min(rowsFrom_, y0);
    rowsTo_ = std::max(rowsTo_, y1);
  }
  rowsTop_ = ++version_;
  return pixels_;
}

bool Texture::rowsChangedSince(std::uint64_t since, int& y0, int& y1) const {
  // In that example since 5 or 6 succeeds; 4 predates the run and 7 has nothing newer.
  if (rowsTop_ != version_ || since < rowsBase_ || since >= version_) return false;
  y0 = rowsFrom_;
  y1 = rowsTo_;
  return true;
}

Color Texture::pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color::clear();
  if (pixels_.empty()) makePixels();
  const std::size_t at = static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x);
  if (bytesPerPixel_ == 1) return {1, 1, 1, pixels_[at] / 255.0f};
  const std::size_t i = at * 4;
  return {pixels_[i] / 255.0f, pixels_[i + 1] / 255.0f, pixels_[i + 2] / 255.0f, pixels_[i + 3] / 255.0f};
}

void Texture::setPixel(int x, int y, Color c) {
  // Returning before ownPixels leaves the maker and version untouched.
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  ownPixels();
  const std::size_t at = static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x);
  ++version_;
  if (bytesPerPixel_ == 1) {
    pixels_[at] = toByte(c.a);
    return;
  }
  const std::size_t i = at * 4;
  pixels_[i] = toByte(c.r);
  pixels_[i + 1] = toByte(c.g);
  pixels_[i + 2] = toByte(c.b);
  pixels_[i + 3] = toByte(c.a);
}

}  // namespace engine
