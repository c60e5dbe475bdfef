#include "engine/render/ProceduralTextures.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/MadeAssets.h"
#include "engine/render/Noise.h"

namespace engine::textures {
namespace {

constexpr float kTau = 2 * std::numbers::pi_v<float>;

// Noise that tiles over the texture: `cells` features across, `octaves` layers.
float tiled(float u, float v, int cells, int octaves, std::uint32_t seed) {
  float sum = 0, weight = 0, amp = 1;
  for (int o = 0; o < octaves; ++o) {
    const int c = cells << o;
    sum += tilingNoise({u * static_cast<float>(c), v * static_cast<float>(c)}, c, seed + static_cast<std::uint32_t>(o) * 31u) * amp;
    weight += amp;
    amp *= 0.5f;
  }
  return sum / weight;
}

Color grey(float v, float a = 1) {
  v = std::clamp(v, 0.0f, 1.0f);
  return {v, v, v, a};
}

Color tint(Color c, float k) { return {std::clamp(c.r * k, 0.0f, 1.0f), std::clamp(c.g * k, 0.0f, 1.0f), std::clamp(c.b * k, 0.0f, 1.0f), c.a}; }

std::uint8_t byte(float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

// A size x size texture from a function of (u, v) in 0..1, made once under `key`; its pixels
// are worked out when first drawn (or read), so a run that draws nothing pays nothing.
TextureRef made(const char* key, int size, Color (*pixel)(float, float), bool mipmaps = true) {
  return MadeAssets::get<Texture>(std::string("texture/") + key, [&] {
    auto t = Texture::deferred(size, size, key, [size, pixel](std::vector<std::uint8_t>& px) {
      std::size_t i = 0;
      for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x, i += 4) {
          const Color c = pixel((static_cast<float>(x) + 0.5f) / static_cast<float>(size),
                                (static_cast<float>(y) + 0.5f) / static_cast<float>(size));
          px[i] = byte(c.r), px[i + 1] = byte(c.g), px[i + 2] = byte(c.b), px[i + 3] = byte(c.a);
        }
      return true;
    });
    t->mipmaps = mipmaps;
    return t;
  });
}

// 0 on a thin line where the noise crosses `level`, rising to 1 away from it: veins, cracks.
float vein(float n, float level, float width) { return std::clamp(std::abs(n - level) / width, 0.0f, 1.0f); }

float radial(float u, float v) { return std::hypot(u - 0.5f, v - 0.5f) * 2; }

// The asphalt's brightness at (u, v) of one repeat: aggregate, patches and cracks.
float asphaltAt(float u, float v) {
  const float grain = tiled(u, v, 64, 1, 41);
  const float patches = tiled(u, v, 3, 3, 42);
  const float crack = vein(tiled(u, v, 5, 3, 43), 0.5f, 0.012f);
  return (0.78f + 0.22f * grain + 0.12f * (patches - 0.5f)) * (0.7f + 0.3f * crack);
}

}  // namespace

TextureRef grass() {
  return made("grass", 256, [](float u, float v) {
    const float patches = tiled(u, v, 4, 3, 11);
    const float blades = tiled(u, v * 0.25f + u * 0.75f, 64, 1, 12) * 0.5f + tiled(u, v, 32, 2, 13) * 0.5f;
    const float k = 0.72f + 0.25f * patches + 0.22f * (blades - 0.5f);
    // Dry tips in the light patches, deep green in the dark ones.
    return Color{std::clamp(k * (0.92f + 0.1f * patches), 0.0f, 1.0f), std::clamp(k, 0.0f, 1.0f), std::clamp(k * 0.85f, 0.0f, 1.0f), 1};
  });
}

TextureRef sand() {
  return made("sand", 128, [](float u, float v) {
    const float ripple = 0.5f + 0.5f * std::sin(kTau * (v * 6 + tiled(u, v, 2, 2, 21) * 1.5f));
    const float grain = tiled(u, v, 64, 1, 22);
    return grey(0.8f + 0.08f * ripple + 0.14f * (grain - 0.5f) + 0.08f * (tiled(u, v, 4, 2, 23) - 0.5f));
  });
}

TextureRef rock() {
  return made("rock", 256, [](float u, float v) {
    const float big = tiled(u, v, 4, 4, 31);
    const float cracks = vein(tiled(u, v, 6, 3, 32), 0.5f, 0.03f);
    return grey((0.62f + 0.38f * big) * (0.55f + 0.45f * cracks) + 0.06f * (tiled(u, v, 64, 1, 33) - 0.5f));
  });
}

TextureRef asphalt() {
  return made("asphalt", 128, [](float u, float v) { return grey(asphaltAt(u, v)); });
}

// [SECTION] Painted asphalt

namespace {

struct PaintJob {
  vec2 metres;
  int width, height;
  Color base;
  std::vector<Paint> marks;
};

// A level of texels as colours, `w` x `h`.
struct Level {
  int w, h;
  std::vector<Color> px;
};

// The bare asphalt at full size. Its grain keeps about the size it has on plain asphalt (a
// repeat every 8 m or so), a whole number of times across each side so the texture still tiles.
Level bareAsphalt(const PaintJob& job) {
  const vec2 repeats = glm::max(glm::round(job.metres / 8.0f), vec2(1));
  Level l{job.width, job.height, {}};
  l.px.reserve(static_cast<std::size_t>(l.w) * static_cast<std::size_t>(l.h));
  for (int y = 0; y < l.h; ++y)
    for (int x = 0; x < l.w; ++x) {
      const vec2 uv((static_cast<float>(x) + 0.5f) / static_cast<float>(l.w), (static_cast<float>(y) + 0.5f) / static_cast<float>(l.h));
      const vec2 g = glm::fract(uv * repeats);
      l.px.push_back(tint(job.base, asphaltAt(g.x, g.y)));
    }
  return l;
}

// The next smaller level: each texel the mean of the (up to) four above it.
Level halve(const Level& l) {
  Level o{std::max(1, l.w / 2), std::max(1, l.h / 2), {}};
  o.px.reserve(static_cast<std::size_t>(o.w) * static_cast<std::size_t>(o.h));
  const int sx = l.w > 1 ? 2 : 1, sy = l.h > 1 ? 2 : 1;
  for (int y = 0; y < o.h; ++y)
    for (int x = 0; x < o.w; ++x) {
      Color sum{0, 0, 0, 0};
      for (int j = 0; j < sy; ++j)
        for (int i = 0; i < sx; ++i) {
          const Color& c = l.px[static_cast<std::size_t>(y * sy + j) * static_cast<std::size_t>(l.w) + static_cast<std::size_t>(x * sx + i)];
          sum = {sum.r + c.r, sum.g + c.g, sum.b + c.b, sum.a + c.a};
        }
      const float n = static_cast<float>(sx * sy);
      o.px.push_back({sum.r / n, sum.g / n, sum.b / n, sum.a / n});
    }
  return o;
}

// The marks painted over a level of bare asphalt, as RGBA8. Each mark covers the texels it
// overlaps by the share of their area it covers (smooth edges), and is never thinner than 0.7 of
// a texel of the level: far off, where the small levels are drawn, a line keeps most of its
// strength instead of averaging away into the grey.
std::vector<std::uint8_t> painted(Level l, const PaintJob& job) {
  const vec2 texel(job.metres.x / static_cast<float>(l.w), job.metres.y / static_cast<float>(l.h));
  for (const Paint& m : job.marks) {
    vec2 lo = glm::min(m.from, m.to), hi = glm::max(m.from, m.to);
    const vec2 grow = glm::max(texel * 0.7f - (hi - lo), vec2(0)) * 0.5f;
    lo = glm::max(lo - grow, vec2(0)), hi = glm::min(hi + grow, job.metres);
    if (lo.x >= hi.x || lo.y >= hi.y) continue;
    const int x0 = static_cast<int>(lo.x / texel.x), x1 = std::min(l.w - 1, static_cast<int>(hi.x / texel.x));
    const int y0 = static_cast<int>(lo.y / texel.y), y1 = std::min(l.h - 1, static_cast<int>(hi.y / texel.y));
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) {
        const vec2 a(static_cast<float>(x) * texel.x, static_cast<float>(y) * texel.y);
        const vec2 overlap = glm::max(glm::min(hi, a + texel) - glm::max(lo, a), vec2(0));
        const float cover = std::min(1.0f, overlap.x * overlap.y / (texel.x * texel.y));
        Color& c = l.px[static_cast<std::size_t>(y) * static_cast<std::size_t>(l.w) + static_cast<std::size_t>(x)];
        // Worn paint: the aggregate shows through a little.
        const float grain = job.base.r > 0 ? c.r / job.base.r : 1;
        const Color paint = tint(m.color, 0.94f + 0.12f * (grain - 0.78f));
        c = {c.r + (paint.r - c.r) * cover, c.g + (paint.g - c.g) * cover, c.b + (paint.b - c.b) * cover, 1};
      }
  }
  std::vector<std::uint8_t> out(l.px.size() * 4);
  for (std::size_t i = 0; i < l.px.size(); ++i) {
    out[4 * i] = byte(l.px[i].r), out[4 * i + 1] = byte(l.px[i].g), out[4 * i + 2] = byte(l.px[i].b);
    out[4 * i + 3] = 255;
  }
  return out;
}

}  // namespace

TextureRef paintedAsphalt(const std::string& key, vec2 metres, int width, int height, Color base, std::vector<Paint> marks) {
  return MadeAssets::get<Texture>("texture/painted/" + key, [&] {
    const auto job = std::make_shared<const PaintJob>(PaintJob{metres, std::max(1, width), std::max(1, height), base, std::move(marks)});
    auto t = Texture::deferred(job->width, job->height, key, [job](std::vector<std::uint8_t>& px) {
      px = painted(bareAsphalt(*job), *job);
      return true;
    });
    // Every level is painted from the bare asphalt of its size, so the paint never averages
    // into the levels below it.
    t->mipChain = [job] {
      std::vector<std::vector<std::uint8_t>> chain;
      for (Level l = bareAsphalt(*job); l.w > 1 || l.h > 1;) {
        l = halve(l);
        chain.push_back(painted(l, *job));
      }
      return chain;
    };
    return t;
  });
}

TextureRef wood() {
  return made("wood", 128, [](float u, float v) {
    // Four boards across u; the grain runs along v and wavers with noise.
    const float board = std::floor(u * 4);
    const float across = u * 4 - board;
    const float joint = std::clamp(std::min(across, 1 - across) * 40, 0.0f, 1.0f);
    const float wobble = tiled(u, v, 2, 2, 51 + static_cast<std::uint32_t>(board)) * 3;
    const float rings = 0.5f + 0.5f * std::sin(kTau * (across * 7 + wobble));
    const float knot = std::clamp(1 - tiled(u, v, 6, 1, 52) * 2.4f + 1.1f, 0.0f, 1.0f);
    const float boardShade = 0.85f + 0.15f * hash01(static_cast<int>(board), 0, 53);
    const float k = boardShade * (0.78f + 0.16f * rings + 0.06f * tiled(u, v, 32, 1, 54)) * (0.45f + 0.55f * joint) * (0.75f + 0.25f * knot);
    return Color{std::clamp(k, 0.0f, 1.0f), std::clamp(k * 0.93f, 0.0f, 1.0f), std::clamp(k * 0.86f, 0.0f, 1.0f), 1};
  });
}

TextureRef bark() {
  return made("bark", 128, [](float u, float v) {
    const float furrows = tiled(u * 1.0f, v * 0.25f, 8, 3, 61);
    const float deep = std::clamp((furrows - 0.35f) * 3, 0.0f, 1.0f);
    return grey(0.45f + 0.5f * deep + 0.08f * (tiled(u, v, 32, 1, 62) - 0.5f));
  });
}

TextureRef metal() {
  return made("metal", 128, [](float u, float v) {
    const float brushed = tiled(u * 0.05f, v, 64, 1, 71);
    const float wear = tiled(u, v, 4, 3, 72);
    const float scratch = vein(tiled(u, v, 8, 2, 73), 0.5f, 0.006f);
    return grey((0.82f + 0.1f * brushed + 0.1f * (wear - 0.5f)) * (0.85f + 0.15f * scratch) + (1 - scratch) * 0.1f);
  });
}

TextureRef concrete() {
  return made("concrete", 128, [](float u, float v) {
    const float speckle = hash01(static_cast<int>(u * 128), static_cast<int>(v * 128), 81) > 0.93f ? -0.12f : 0.0f;
    const float stains = tiled(u, v, 3, 3, 82);
    return grey(0.78f + 0.16f * stains + 0.06f * tiled(u, v, 32, 1, 83) + speckle);
  });
}

TextureRef corrugated() {
  return made("corrugated", 128, [](float u, float v) {
    const float ridge = 0.5f + 0.5f * std::sin(kTau * u * 16);
    const float rust = std::clamp((tiled(u, v, 4, 3, 91) - 0.62f) * 4, 0.0f, 1.0f);
    const float k = 0.7f + 0.3f * ridge;
    return Color{std::clamp(k * (1 - 0.1f * rust), 0.0f, 1.0f), std::clamp(k * (1 - 0.35f * rust), 0.0f, 1.0f),
                 std::clamp(k * (1 - 0.55f * rust), 0.0f, 1.0f), 1};
  });
}

TextureRef crate() {
  return made("crate", 128, [](float u, float v) {
    const Color plank = wood()->pixel(static_cast<int>(u * 127), static_cast<int>(v * 127));
    const float frame = std::min(std::min(u, 1 - u), std::min(v, 1 - v));
    const float brace = std::min(std::abs(u - v), std::abs(u + v - 1));
    const bool onFrame = frame < 0.12f, onBrace = brace < 0.09f;
    float k = onFrame || onBrace ? 1.08f : 0.82f;
    // Dark gaps at the edges of frame and braces, and nail heads at the corners.
    if (std::abs(frame - 0.12f) < 0.012f || (!onFrame && std::abs(brace - 0.09f) < 0.012f)) k = 0.4f;
    if (onFrame && std::hypot(std::fmod(u + 0.94f, 0.88f) - 0.0f, std::fmod(v + 0.94f, 0.88f)) < 0.02f) k = 0.3f;
    return tint(plank, k);
  });
}

TextureRef foliage() {
  return made("foliage", 128, [](float u, float v) {
    const float clumps = tiled(u, v, 8, 2, 101);
    const float leaves = tiled(u, v, 32, 1, 102);
    return grey(0.55f + 0.35f * clumps + 0.2f * (leaves - 0.5f));
  });
}

TextureRef blob() {
  return made("blob", 64, [](float u, float v) {
    const float r = radial(u, v);
    const float a = std::clamp(1 - r, 0.0f, 1.0f);
    return Color{0, 0, 0, a * a * (3 - 2 * a)};
  }, false);
}

TextureRef glow() {
  return made("glow", 64, [](float u, float v) {
    const float a = std::clamp(1 - radial(u, v), 0.0f, 1.0f);
    return Color{1, 1, 1, a * a};
  }, false);
}

TextureRef clouds() {
  // No mipmaps: the sky shows the layer at about its own size or larger, and fades it out
  // towards the horizon where it would shrink, so they would only cost each pixel a level choice.
  return made(
      "clouds", 256,
      [](float u, float v) {
        const float n = tiled(u, v, 4, 5, 111);
        const float cover = std::clamp((n - 0.48f) * 3.2f, 0.0f, 1.0f);
        // Lit tops, greyer bellies where the cover is thick.
        const float shade = 1 - 0.25f * std::clamp((n - 0.6f) * 3, 0.0f, 1.0f);
        return Color{shade, shade, shade * 1.02f > 1 ? 1 : shade * 1.02f, cover};
      },
      false);
}

TextureRef stars() {
  return made("stars", 256, [](float u, float v) {
    const int x = static_cast<int>(u * 256), y = static_cast<int>(v * 256);
    const float h = hash01(x, y, 121);
    const float bright = h > 0.994f ? (h - 0.994f) / 0.006f : 0.0f;
    const float milky = std::clamp((tiled(u, v, 2, 3, 122) - 0.55f) * 2, 0.0f, 1.0f) * 0.12f;
    return Color{1, 1, 0.95f, std::clamp(bright * 0.9f + 0.1f * bright + milky, 0.0f, 1.0f)};
  });
}

}  // namespace engine::textures
