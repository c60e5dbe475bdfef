#pragma once
// Ambient occlusion baked into vertex colours, once, when a mesh is made: each vertex is
// darkened by how much of the sky above its surface is hidden within a short reach, by the
// mesh itself (corners, hollows, the underside of an overhang), by other meshes placed around
// it and by the ground it stands on. It costs nothing per frame: no texture, no extra draw,
// no extra triangle; the colours ride on the vertices the mesh already has.

#include <optional>
#include <span>

#include "engine/core/Math.h"
#include "engine/render/Mesh.h"

namespace engine {

/// Another mesh that shades the one baked, placed in its space by `transform`.
struct Occluder {
  const Mesh* mesh = nullptr;
  glm::mat4 transform{1.0f};
};

struct OcclusionBake {
  /// A ground plane facing +Y at this height of the mesh's space; none: no ground.
  std::optional<float> groundY;
  /// How far the rays look, in the mesh's units: what stands farther away shades nothing.
  float reach = 1;
  /// How dark a vertex whose whole sky is hidden gets: its colour times (1 - strength).
  float strength = 0.6f;
  /// Rays per vertex, spread over the hemisphere about its normal.
  int rays = 16;
  /// Whether the mesh shades itself.
  bool self = true;
};

/// Multiplies every vertex colour of `mesh` (white where it has none) by the light its
/// hemisphere lets in: 1 in the open, never below 1 - strength. Nearer shade darkens more.
/// Stand-ins for drawing small (lods()) are made now and baked the same way, so the shade holds
/// at every distance. Call it on a mesh just made, before it is shared.
void bakeOcclusion(Mesh& mesh, const OcclusionBake& settings, std::span<const Occluder> others = {});

}  // namespace engine
