#pragma once
// Smooth value noise for procedural terrain and textures: deterministic for a seed, the
// same on every machine (integer hashing, no tables, no global state).

#include <cstdint>

#include "engine/core/Math.h"

namespace engine {

/// Noise in 0..1 with features about one unit apart; smooth (C1) between lattice points.
float valueNoise(vec2 p, std::uint32_t seed = 0);
/// Fractal sum of `octaves` layers of valueNoise, each half the size and strength of the
/// one before; in 0..1, features about one unit apart for the first layer.
float fractalNoise(vec2 p, int octaves = 4, std::uint32_t seed = 0);
/// Value noise that repeats every `period` units on both axes (period >= 1), for tiling textures.
float tilingNoise(vec2 p, int period, std::uint32_t seed = 0);
/// A hash of three integers to 0..1, for scattering.
float hash01(std::int32_t x, std::int32_t y, std::uint32_t seed);

}  // namespace engine
