#pragma once
// Textures made by code, once per run and shared (they are read-only: copy one to change it).
// The surface textures tile seamlessly and carry detail around a mean near white, so the
// material's colour (and the vertex colours) still decide the hue: a wood texture under a
// dark brown colour is dark wood, under a grey one weathered planks.

#include <string>
#include <vector>

#include "engine/render/Texture.h"

namespace engine::textures {

/// Blades and patches: fine streaks over soft blotches.
TextureRef grass();
/// Fine grains with faint ripples.
TextureRef sand();
/// Cracked stone: large blotches, sharp dark veins.
TextureRef rock();
/// Fine aggregate with a few darker patches and cracks.
TextureRef asphalt();
/// A rectangle of road paint, in metres from the texture's corner (u along x, v along y).
struct Paint {
  vec2 from, to;
  Color color;
};
/// Asphalt of colour `base` with `marks` painted into it, one repeat covering `metres`, in
/// `width` x `height` texels, made once under `key`. Painted into the surface, the marks fade
/// into the asphalt with distance (the mipmaps average them) instead of dropping out as thin
/// geometry does once it is narrower than a pixel.
TextureRef paintedAsphalt(const std::string& key, vec2 metres, int width, int height, Color base, std::vector<Paint> marks);
/// Planks with grain along v (the mesh's long axis), knots and dark joints between boards.
TextureRef wood();
/// Tree bark: deep vertical furrows.
TextureRef bark();
/// Brushed metal with a few scratches and spots of wear.
TextureRef metal();
/// Concrete: speckles and stains.
TextureRef concrete();
/// Corrugated sheet (ridges along u), for containers, hangars and roofs.
TextureRef corrugated();
/// A wooden crate face: a frame of boards around diagonal braces.
TextureRef crate();
/// Leaves: clumps of light and dark.
TextureRef foliage();
/// A soft round shadow: black with alpha falling off from the middle (for blob shadows).
TextureRef blob();
/// A round glow: white, alpha falling off from the middle (lamps, glints).
TextureRef glow();
/// Cloud cover for the sky (alpha is cover), tiling.
TextureRef clouds();
/// Stars for the night sky (alpha is brightness), tiling.
TextureRef stars();

}  // namespace engine::textures
