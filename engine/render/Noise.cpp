/*
 * Hashes integer lattice points to pseudo-random values and blends them into smooth 2D noise. The
 * plain, tiling and fractal variants all sample through lattice(), which takes its corner values
 * from hash01(). No state is kept between calls.
 */
#include "engine/render/Noise.h"

#include <cmath>

namespace engine {
namespace {

std::uint32_t mix(std::uint32_t h) {
  h ^= h >> 16;
  h *= 0x7feb352du;
  h ^= h >> 15;
  h *= 0x846ca68bu;
  h ^= h >> 16;
  return h;
}

float smooth(float t) { return t * t * (3 - 2 * t); }

// Bilinear blend of the lattice values around p, with `wrap` (> 0) making the lattice repeat.
float lattice(vec2 p, std::uint32_t seed, int wrap) {
  const float fx = std::floor(p.x), fy = std::floor(p.y);
  auto x0 = static_cast<std::int32_t>(fx), y0 = static_cast<std::int32_t>(fy);
  std::int32_t x1 = x0 + 1, y1 = y0 + 1;
  if (wrap > 0) {
    // % keeps the sign of v, so adding wrap and reducing again brings negatives into 0..wrap-1:
    // with wrap 4, -1 stays -1, then becomes 3.
    const auto w = [wrap](std::int32_t v) { return ((v % wrap) + wrap) % wrap; };
    x0 = w(x0), y0 = w(y0), x1 = w(x1), y1 = w(y1);
  }
  const float tx = smooth(p.x - fx), ty = smooth(p.y - fy);
  const float a = hash01(x0, y0, seed), b = hash01(x1, y0, seed), c = hash01(x0, y1, seed), d = hash01(x1, y1, seed);
  return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}

}  // namespace

float hash01(std::int32_t x, std::int32_t y, std::uint32_t seed) {
  const std::uint32_t h = mix(static_cast<std::uint32_t>(x) * 0x9e3779b1u ^ mix(static_cast<std::uint32_t>(y) + 0x632be5abu) ^ (seed * 0x85ebca6bu));
  // 24 bits fit a float exactly, so the result stays below 1; converting all 32 could round up to
  // 1.
  return static_cast<float>(h >> 8) / static_cast<float>(1u << 24);
}

float valueNoise(vec2 p, std::uint32_t seed) { return lattice(p, seed, 0); }

float fractalNoise(vec2 p, int octaves, std::uint32_t seed) {
  float sum = 0, weight = 0, amp = 1;
  for (int o = 0; o < octaves; ++o) {
    sum += lattice(p, seed + static_cast<std::uint32_t>(o) * 101u, 0) * amp;
    weight += amp;
    amp *= 0.5f;
    p = p * 2.0f + vec2(17.3f, 9.1f);  // shifted so the octaves' lattices do not line up
  }
  return weight > 0 ? sum / weight : 0.5f;
}

// lattice() takes 0 as no tiling, so smaller periods become 1, where all four corners coincide and
// the noise is constant.
float tilingNoise(vec2 p, int period, std::uint32_t seed) { return lattice(p, seed, period < 1 ? 1 : period); }

}  // namespace engine
