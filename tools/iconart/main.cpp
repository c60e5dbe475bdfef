// iconart: draws the game's mark (a scope's reticle over a green bottle, on a dark rounded
// square) once as an SVG and at every size a desktop asks for as PNG. One list of shapes
// feeds both, so the pictures agree; the PNGs are drawn here, with 16 samples a pixel.
//
//   iconart OUTDIR     writes OUTDIR/shardshot.svg and OUTDIR/<N>x<N>/shardshot.png

#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Rgb {
  float r, g, b;
};

// One shape of the mark, in unit coordinates (0..1 from the top left).
struct Shape {
  enum class Kind { RoundRect, Disc, Ring } kind;
  float x0, y0, x1, y1;  // RoundRect: corners; Disc and Ring: centre (x0, y0) and radius x1
  float radius;          // RoundRect: corner radius; Ring: half the stroke width
  Rgb top, bottom;       // fill, from top to bottom (equal for a flat colour)

  bool inside(float x, float y) const {
    switch (kind) {
      case Kind::RoundRect: {
        const float cx = std::clamp(x, x0 + radius, x1 - radius);
        const float cy = std::clamp(y, y0 + radius, y1 - radius);
        return x >= x0 && x <= x1 && y >= y0 && y <= y1 && std::hypot(x - cx, y - cy) <= radius;
      }
      case Kind::Disc:
        return std::hypot(x - x0, y - y0) <= x1;
      case Kind::Ring:
        return std::fabs(std::hypot(x - x0, y - y0) - x1) <= radius;
    }
    return false;
  }
  /// The fill at `t` of the way from the top to the bottom.
  Rgb colour(float t) const {
    t = std::clamp(t, 0.0f, 1.0f);
    return {top.r + (bottom.r - top.r) * t, top.g + (bottom.g - top.g) * t, top.b + (bottom.b - top.b) * t};
  }
};

Shape rect(float x0, float y0, float x1, float y1, float r, Rgb c) { return {Shape::Kind::RoundRect, x0, y0, x1, y1, r, c, c}; }
Shape disc(float cx, float cy, float r, Rgb c) { return {Shape::Kind::Disc, cx, cy, r, cy, 0, c, c}; }
Shape ring(float cx, float cy, float r, float halfWidth, Rgb c) { return {Shape::Kind::Ring, cx, cy, r, cy, halfWidth, c, c}; }

std::vector<Shape> mark() {
  const Rgb glass{0.25f, 0.64f, 0.30f}, glassDark{0.14f, 0.42f, 0.19f}, amber{0.95f, 0.65f, 0.19f},
      red{0.90f, 0.23f, 0.18f};
  std::vector<Shape> s;
  s.push_back({Shape::Kind::RoundRect, 0.02f, 0.02f, 0.98f, 0.98f, 0.2f, {0.13f, 0.18f, 0.27f}, {0.05f, 0.07f, 0.11f}});
  // The bottle: body, shoulder, neck and a lip.
  s.push_back({Shape::Kind::RoundRect, 0.39f, 0.45f, 0.61f, 0.84f, 0.07f, glass, glassDark});
  s.push_back(rect(0.43f, 0.38f, 0.57f, 0.52f, 0.06f, glass));
  s.push_back(rect(0.465f, 0.21f, 0.535f, 0.42f, 0.02f, glass));
  s.push_back(rect(0.45f, 0.19f, 0.55f, 0.235f, 0.015f, glassDark));
  // The reticle: ring, four posts pointing in, the red dot.
  s.push_back(ring(0.5f, 0.5f, 0.36f, 0.024f, amber));
  s.push_back(rect(0.08f, 0.485f, 0.36f, 0.515f, 0.0f, amber));
  s.push_back(rect(0.64f, 0.485f, 0.92f, 0.515f, 0.0f, amber));
  s.push_back(rect(0.485f, 0.08f, 0.515f, 0.2f, 0.0f, amber));
  s.push_back(rect(0.485f, 0.86f, 0.515f, 0.92f, 0.0f, amber));
  s.push_back(disc(0.5f, 0.5f, 0.04f, red));
  return s;
}

std::string hex(Rgb c) {
  auto byte = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
  char out[8];
  std::snprintf(out, sizeof out, "#%02x%02x%02x", byte(c.r), byte(c.g), byte(c.b));
  return out;
}

std::string svg(const std::vector<Shape>& shapes) {
  std::ostringstream o;
  const float k = 512;  // drawn on a 512-unit square
  o << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"512\" height=\"512\" viewBox=\"0 0 512 512\">\n<defs>\n";
  for (std::size_t i = 0; i < shapes.size(); ++i)
    if (hex(shapes[i].top) != hex(shapes[i].bottom))
      o << " <linearGradient id=\"g" << i << "\" x1=\"0\" y1=\"" << shapes[i].y0 * k << "\" x2=\"0\" y2=\""
        << shapes[i].y1 * k << "\" gradientUnits=\"userSpaceOnUse\"><stop offset=\"0\" stop-color=\""
        << hex(shapes[i].top) << "\"/><stop offset=\"1\" stop-color=\"" << hex(shapes[i].bottom)
        << "\"/></linearGradient>\n";
  o << "</defs>\n";
  for (std::size_t i = 0; i < shapes.size(); ++i) {
    const Shape& s = shapes[i];
    const std::string fill =
        hex(s.top) != hex(s.bottom) ? "url(#g" + std::to_string(i) + ")" : hex(s.top);
    switch (s.kind) {
      case Shape::Kind::RoundRect:
        o << "<rect x=\"" << s.x0 * k << "\" y=\"" << s.y0 * k << "\" width=\"" << (s.x1 - s.x0) * k
          << "\" height=\"" << (s.y1 - s.y0) * k << "\" rx=\"" << s.radius * k << "\" fill=\"" << fill << "\"/>\n";
        break;
      case Shape::Kind::Disc:
        o << "<circle cx=\"" << s.x0 * k << "\" cy=\"" << s.y0 * k << "\" r=\"" << s.x1 * k << "\" fill=\"" << fill
          << "\"/>\n";
        break;
      case Shape::Kind::Ring:
        o << "<circle cx=\"" << s.x0 * k << "\" cy=\"" << s.y0 * k << "\" r=\"" << s.x1 * k
          << "\" fill=\"none\" stroke=\"" << fill << "\" stroke-width=\"" << 2 * s.radius * k << "\"/>\n";
        break;
    }
  }
  o << "</svg>\n";
  return o.str();
}

// RGBA pixels of the mark at `size` x `size`: each shape covers what share of a pixel's
// 4 x 4 samples fall inside it, painted over what lies below.
std::vector<std::uint8_t> raster(const std::vector<Shape>& shapes, int size) {
  std::vector<std::uint8_t> out(static_cast<std::size_t>(size * size * 4));
  constexpr int n = 4;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      float r = 0, g = 0, b = 0, a = 0;
      for (int sy = 0; sy < n; ++sy)
        for (int sx = 0; sx < n; ++sx) {
          const float u = (static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) / n) / static_cast<float>(size);
          const float v = (static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) / n) / static_cast<float>(size);
          const Shape* top = nullptr;
          for (const Shape& s : shapes)
            if (s.inside(u, v)) top = &s;
          if (!top) continue;
          const Rgb c = top->colour((v - top->y0) / std::max(top->y1 - top->y0, 1e-3f));
          r += c.r;
          g += c.g;
          b += c.b;
          a += 1;
        }
      std::uint8_t* p = &out[static_cast<std::size_t>((y * size + x) * 4)];
      const float covered = a;
      a /= n * n;
      // Colours are averaged over the covered samples only, so edges fade out rather than darken.
      p[0] = static_cast<std::uint8_t>(covered > 0 ? std::lround(r / covered * 255) : 0);
      p[1] = static_cast<std::uint8_t>(covered > 0 ? std::lround(g / covered * 255) : 0);
      p[2] = static_cast<std::uint8_t>(covered > 0 ? std::lround(b / covered * 255) : 0);
      p[3] = static_cast<std::uint8_t>(std::lround(a * 255));
    }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: iconart OUTDIR\n";
    return 2;
  }
  namespace fs = std::filesystem;
  const fs::path dir(argv[1]);
  std::error_code ec;
  fs::create_directories(dir, ec);
  const std::vector<Shape> shapes = mark();
  if (!(std::ofstream(dir / "shardshot.svg") << svg(shapes))) {
    std::cerr << "iconart: cannot write " << (dir / "shardshot.svg").string() << "\n";
    return 1;
  }
  for (const int size : {16, 24, 32, 48, 64, 128, 256, 512}) {
    const fs::path sub = dir / (std::to_string(size) + "x" + std::to_string(size));
    fs::create_directories(sub, ec);
    const std::vector<std::uint8_t> px = raster(shapes, size);
    if (!stbi_write_png((sub / "shardshot.png").string().c_str(), size, size, 4, px.data(), size * 4)) {
      std::cerr << "iconart: cannot write " << (sub / "shardshot.png").string() << "\n";
      return 1;
    }
  }
  return 0;
}
