// promoart: draws the pictures of the development cross-promotion (icons and full-screen
// pictures of three made-up games) as PNG files, for the loopback server of the
// advertising documents. Everything is drawn here from shapes; nothing is downloaded.
//
//   promoart OUTDIR     writes OUTDIR/<game>-icon and OUTDIR/<game>-full (PNG bytes)

#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

namespace {

struct Rgb {
  float r, g, b;
};

Rgb mix(Rgb a, Rgb b, float t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }

class Canvas {
 public:
  explicit Canvas(int size) : size_(size), pixels_(static_cast<std::size_t>(size * size)) {}
  int size() const { return size_; }

  /// Paints every pixel for which `coverage` (in unit coordinates, 0..1 from the top left)
  /// returns more than 0, blended by that amount: shapes come out smooth at their edges.
  void paint(Rgb colour, const std::function<float(float, float)>& coverage) {
    for (int y = 0; y < size_; ++y)
      for (int x = 0; x < size_; ++x) {
        const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(size_);
        const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(size_);
        const float a = std::clamp(coverage(u, v), 0.0f, 1.0f);
        if (a > 0) at(x, y) = mix(at(x, y), colour, a);
      }
  }
  void gradient(Rgb top, Rgb bottom) {
    for (int y = 0; y < size_; ++y)
      for (int x = 0; x < size_; ++x) at(x, y) = mix(top, bottom, static_cast<float>(y) / static_cast<float>(size_));
  }
  /// A soft edge one pixel wide.
  float edge(float distanceInside) const { return distanceInside * static_cast<float>(size_) + 0.5f; }
  void disc(float cx, float cy, float r, Rgb c) {
    paint(c, [=, this](float u, float v) { return edge(r - std::hypot(u - cx, v - cy)); });
  }
  void ring(float cx, float cy, float r0, float r1, Rgb c) {
    paint(c, [=, this](float u, float v) {
      const float d = std::hypot(u - cx, v - cy);
      return std::min(edge(r1 - d), edge(d - r0));
    });
  }
  void rect(float x0, float y0, float x1, float y1, Rgb c, float round = 0) {
    paint(c, [=, this](float u, float v) {
      const float dx = std::max({x0 + round - u, u - (x1 - round), 0.0f});
      const float dy = std::max({y0 + round - v, v - (y1 - round), 0.0f});
      return edge(round - std::hypot(dx, dy));
    });
  }
  /// A rounded frame inside the border, as store icons have.
  void vignette(Rgb c) {
    paint(c, [](float u, float v) {
      const float d = std::hypot(u - 0.5f, v - 0.5f);
      return std::clamp((d - 0.45f) * 2.5f, 0.0f, 0.6f);
    });
  }

  bool writePng(const std::filesystem::path& file) const {
    std::vector<std::uint8_t> rgb;
    rgb.reserve(pixels_.size() * 3);
    for (const Rgb& p : pixels_)
      for (float c : {p.r, p.g, p.b}) rgb.push_back(static_cast<std::uint8_t>(std::clamp(c, 0.0f, 1.0f) * 255.0f));
    return stbi_write_png(file.string().c_str(), size_, size_, 3, rgb.data(), size_ * 3) != 0;
  }

 private:
  Rgb& at(int x, int y) { return pixels_[static_cast<std::size_t>(y * size_ + x)]; }
  int size_;
  std::vector<Rgb> pixels_;
};

// [SECTION] The three games
void archery(Canvas& c) {
  c.gradient({0.35f, 0.65f, 0.95f}, {0.2f, 0.55f, 0.25f});
  c.rect(0, 0.72f, 1, 1, {0.25f, 0.5f, 0.2f});
  const Rgb rings[] = {{1, 1, 1}, {0.1f, 0.1f, 0.1f}, {0.15f, 0.45f, 0.9f}, {0.9f, 0.15f, 0.15f}, {1, 0.85f, 0.1f}};
  for (int i = 0; i < 5; ++i) c.disc(0.5f, 0.46f, 0.34f - 0.065f * static_cast<float>(i), rings[i]);
  // An arrow in the gold.
  c.paint({0.4f, 0.25f, 0.1f}, [&c](float u, float v) {
    const float t = (u - 0.5f) + (v - 0.46f);  // along the diagonal
    const float d = std::fabs((u - 0.5f) - (v - 0.46f)) / 1.414f;
    return t > 0 && t < 0.55f ? c.edge(0.012f - d) : 0.0f;
  });
  c.vignette({0.05f, 0.1f, 0.05f});
}

void racing(Canvas& c) {
  c.gradient({0.95f, 0.55f, 0.2f}, {0.55f, 0.15f, 0.3f});
  c.paint({0.18f, 0.18f, 0.2f}, [&c](float u, float v) {  // a road to the horizon
    const float half = 0.05f + 0.45f * std::max(0.0f, (v - 0.4f) / 0.6f);
    return v > 0.4f ? c.edge(half - std::fabs(u - 0.5f)) : 0.0f;
  });
  for (int i = 0; i < 5; ++i) {
    const float v = 0.45f + 0.11f * static_cast<float>(i);
    const float w = 0.006f + 0.012f * static_cast<float>(i);
    c.rect(0.5f - w, v, 0.5f + w, v + 0.04f + 0.01f * static_cast<float>(i), {1, 1, 1});
  }
  c.rect(0.3f, 0.62f, 0.7f, 0.8f, {0.85f, 0.1f, 0.12f}, 0.05f);  // the car from behind
  c.rect(0.36f, 0.56f, 0.64f, 0.66f, {0.2f, 0.25f, 0.35f}, 0.03f);
  c.rect(0.33f, 0.74f, 0.42f, 0.77f, {1, 0.9f, 0.3f}, 0.01f);
  c.rect(0.58f, 0.74f, 0.67f, 0.77f, {1, 0.9f, 0.3f}, 0.01f);
  c.disc(0.5f, 0.22f, 0.1f, {1, 0.95f, 0.6f});
  c.vignette({0.2f, 0.05f, 0.1f});
}

void fishing(Canvas& c) {
  c.gradient({0.1f, 0.45f, 0.7f}, {0.02f, 0.12f, 0.3f});
  for (int i = 0; i < 4; ++i) {
    const float y = 0.3f + 0.14f * static_cast<float>(i);
    c.paint({0.5f, 0.8f, 1}, [&c, y, i](float u, float v) {
      return c.edge(0.006f - std::fabs(v - y - 0.02f * std::sin(u * 18.0f + static_cast<float>(i)))) * 0.5f;
    });
  }
  c.paint({1, 0.6f, 0.15f}, [&c](float u, float v) {  // the fish: an ellipse and a tail
    const float body = 1 - std::hypot((u - 0.46f) / 0.24f, (v - 0.55f) / 0.12f);
    const float tail = (u > 0.68f && u < 0.84f) ? 0.09f * (u - 0.68f) / 0.16f - std::fabs(v - 0.55f) : -1;
    return c.edge(std::max(body * 0.1f, tail));
  });
  c.disc(0.33f, 0.52f, 0.022f, {0.05f, 0.05f, 0.05f});
  c.ring(0.5f, 0.55f, 0.4f, 0.42f, {0.9f, 0.95f, 1});
  c.vignette({0.0f, 0.05f, 0.15f});
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: promoart OUTDIR\n";
    return 2;
  }
  const std::filesystem::path out = argv[1];
  std::error_code ec;
  std::filesystem::create_directories(out, ec);
  struct Game {
    const char* name;
    void (*draw)(Canvas&);
  };
  const Game games[] = {{"archery", archery}, {"racing", racing}, {"fishing", fishing}};
  for (const Game& g : games)
    for (const auto& [kind, size] : {std::pair{"icon", 256}, std::pair{"full", 512}}) {
      Canvas canvas(size);
      g.draw(canvas);
      const auto file = out / (std::string(g.name) + "-" + kind);
      if (!canvas.writePng(file)) {
        std::cerr << "promoart: cannot write " << file << '\n';
        return 1;
      }
    }
  return 0;
}
