#pragma once
// Triangle meshes: positions, normals, texture coordinates and optional vertex colours,
// indexed in triangles. The factories build the shapes the scenes are made of; every
// factory mesh is centred on its local origin unless said otherwise, with outward normals
// and counter-clockwise triangles (seen from outside: normal = cross(b - a, c - a)).

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/MadeAssets.h"
#include "engine/core/Math.h"

namespace engine {

/// An axis-aligned box: centre and half size.
struct Bounds {
  vec3 center{0.0f};
  vec3 extents{0.0f};
  vec3 min() const { return center - extents; }
  vec3 max() const { return center + extents; }
  vec3 size() const { return extents * 2.0f; }
  /// Grows to contain the point.
  void encapsulate(vec3 p);
  bool contains(vec3 p) const;
  /// Bounds from a minimum and a maximum corner.
  static Bounds fromMinMax(vec3 lo, vec3 hi) { return {(lo + hi) * 0.5f, (hi - lo) * 0.5f}; }
};

/// A ring of an archery face: outer radius and colour, listed from the centre outwards.
struct TargetRing {
  float outerRadius;
  Color color;
};

class Mesh : public std::enable_shared_from_this<Mesh> {
 public:
  Mesh() = default;
  explicit Mesh(std::string name) : name_(std::move(name)) {}

  // [SECTION] Factories (sizes in world units)
  /// A box of the given full size. Uvs run 0..1 over each face, or in world units when
  /// `uvsInUnits` is set (so a texture keeps its scale on long walls and small posts alike).
  static std::shared_ptr<Mesh> box(vec3 size = vec3(1.0f), bool uvsInUnits = false);
  /// A flat rectangle in the XZ plane facing +Y, `width` along X and `depth` along Z, split in cells.
  static std::shared_ptr<Mesh> plane(float width = 10, float depth = 10, int cells = 1);
  /// A quad in the XY plane facing -Z (towards a camera that looks at it along +Z).
  static std::shared_ptr<Mesh> quad(float width = 1, float height = 1);
  static std::shared_ptr<Mesh> sphere(float radius = 0.5f, int segments = 24, int rings = 16);
  /// A capped cylinder along Y, centred.
  static std::shared_ptr<Mesh> cylinder(float radius = 0.5f, float height = 1, int segments = 24);
  /// A capsule along Y: `height` is the full height including the two half-spheres.
  static std::shared_ptr<Mesh> capsule(float radius = 0.5f, float height = 2, int segments = 24);
  /// A cone along Y with its base at y = 0 and its tip at y = height.
  static std::shared_ptr<Mesh> cone(float radius = 0.5f, float height = 1, int segments = 24);
  /// A wine or beer bottle standing on y = 0, `height` tall (body, shoulder, neck, lip).
  static std::shared_ptr<Mesh> bottle(float height = 0.3f, float radius = 0.04f, int segments = 20);
  /// A flat round archery face in the XY plane, front towards -Z, `thickness` deep along +Z,
  /// coloured by vertex from the rings (centre first). Empty rings: the classic five colours.
  static std::shared_ptr<Mesh> ringTarget(float radius = 0.5f, float thickness = 0.05f,
                                          std::span<const TargetRing> rings = {}, int segments = 48);
  /// A closed solid of revolution about Y from a profile of (radius, y) points, bottom to top.
  /// Ends with a radius above zero are closed with flat caps.
  static std::shared_ptr<Mesh> lathe(std::span<const vec2> profile, int segments = 24, std::string name = "lathe");
  /// A prism: a closed outline in the XY plane (either winding, not crossing itself) extruded
  /// along +Z from z = 0 to `depth`, with flat caps. Corners sharper than ~40 degrees stay hard,
  /// gentler ones are shaded smooth, so a rounded outline looks round. Uvs in world units.
  static std::shared_ptr<Mesh> extrude(std::span<const vec2> outline, float depth, std::string name = "extrude");
  /// A tube: a closed cross-section (x, y; either winding) swept along a path of two or more
  /// points. The section turns with the path without twisting; at the first point its x axis
  /// is level and its y axis as near to world up as the path allows. `scales` (empty, or one
  /// per path point) sizes the section at each point; open ends get flat caps (a point of
  /// scale 0 closes the end itself). Uvs in world units (u around, v along).
  static std::shared_ptr<Mesh> sweep(std::span<const vec2> section, std::span<const vec3> path,
                                     std::span<const float> scales = {}, std::string name = "sweep");
  /// A height field facing +Y: `width` along X by `depth` along Z, centred, split in cells x
  /// cells quads, each vertex raised by `height(x, z)`. `color`, when given, colours each vertex
  /// from its position and normal. Smooth normals; uvs in world units.
  static std::shared_ptr<Mesh> grid(float width, float depth, int cells, const std::function<float(float x, float z)>& height,
                                    const std::function<Color(vec3 position, vec3 normal)>& color = {},
                                    std::string name = "grid");
  /// The same height field cut into `pieces` x `pieces` square meshes (row by row along +Z), so
  /// that a view draws only the pieces in front of it. Normals come from the heights around each
  /// vertex, so the pieces shade as one surface. Each piece has stand-ins of half and a quarter
  /// of the cells inside it whose border keeps every vertex of the full grid: neighbours drawn
  /// at different detail meet without cracks. A stand-in's error counts a change of colour of
  /// 0.1 as one unit. `cells` is rounded up to a multiple of 4 * pieces.
  static std::vector<std::shared_ptr<Mesh>> gridPieces(float width, float depth, int cells, int pieces,
                                                       const std::function<float(float x, float z)>& height,
                                                       const std::function<Color(vec3 position, vec3 normal)>& color = {},
                                                       std::string name = "grid");
  /// A grid raised by fractal noise: heights in 0..amplitude, features about `featureSize` units across.
  static std::shared_ptr<Mesh> noiseGrid(float width, float depth, int cells, float amplitude, float featureSize,
                                         std::uint32_t seed, std::string name = "terrain");
  /// One mesh from many: each part placed by its matrix and tinted by its colour (kept as vertex
  /// colours, so differently coloured parts still draw in one call). Mirroring matrices keep the
  /// triangles facing outwards.
  struct Part {
    std::shared_ptr<const Mesh> mesh;
    glm::mat4 transform{1.0f};
    Color color = Color::white();
  };
  static std::shared_ptr<Mesh> merge(std::span<const Part> parts, std::string name = "merged");
  /// A mesh from code. Empty normals are computed from the triangles; empty uvs become 0;
  /// colours may be empty (white). Indices out of range are dropped with a log line.
  static std::shared_ptr<Mesh> fromTriangles(std::vector<vec3> positions, std::vector<std::uint32_t> indices,
                                             std::vector<vec3> normals = {}, std::vector<vec2> uvs = {},
                                             std::vector<Color> colors = {}, std::string name = "mesh");

  // [SECTION] Data (call markChanged() after editing the vectors in place)
  const std::string& name() const { return name_; }
  void setName(std::string n) { name_ = std::move(n); }
  std::vector<vec3> positions;
  std::vector<vec3> normals;
  std::vector<vec2> uvs;
  /// Per-vertex colours, multiplied with the material colour; empty: white.
  std::vector<Color> colors;
  std::vector<std::uint32_t> indices;

  /// How many vertices and triangles the mesh has (also while its vectors are let go).
  std::size_t vertexCount() const { return readBack_ ? heldVertices_ : positions.size(); }
  std::size_t triangleCount() const { return (readBack_ ? heldIndices_ : indices.size()) / 3; }
  /// Local bounds (computed again by markChanged()).
  const Bounds& bounds() const { return bounds_; }
  /// Sets smooth normals from the triangles (area-weighted).
  void recalculateNormals();
  /// Makes every array the length of positions, recomputes the bounds and tells the back end.
  /// A sealed mesh that changes anyway is its own again (not sealed).
  void markChanged();
  /// Changes whenever the mesh changes, so the back end knows when to upload again.
  std::uint64_t version() const { return version_; }

  // [SECTION] Shared meshes
  /// Marks a mesh that is shared and never changes again (a made asset, a merge of still
  /// meshes): its colours are kept at the 8 bits a channel that drawing keeps, its stand-ins
  /// are sealed with it, and a back end that can read its own copy back may let the vectors go
  /// once it holds that copy, so that the mesh is in memory once, not twice.
  void seal();
  bool sealed() const { return sealed_; }
  /// The mesh with its vectors in memory: read back, the same as they were, if a back end let
  /// them go. Call it before reading the vectors of a sealed mesh that may have been drawn.
  const Mesh& data() const;
  /// Whether the vectors are in memory (false from releaseData until the next data()).
  bool hasData() const { return !readBack_; }
  /// For back ends: lets a sealed mesh's vectors go; `readBack` fills them again, as they were,
  /// on the next data(). False (and nothing goes) for a mesh that is not sealed or has none.
  bool releaseData(std::function<void(Mesh&)> readBack);

  // [SECTION] Level of detail
  /// A coarser stand-in for the mesh when it is drawn small. `error` is how far (in the mesh's
  /// own units) its surface strays from the full mesh's at most.
  struct Lod {
    std::shared_ptr<Mesh> mesh;
    float error = 0;
  };
  /// The stand-ins, finest first, made on first use by the recipe of the factory that built
  /// the mesh: lathed shapes (lathe, sphere, cylinder, capsule, cone, bottle) and merges of
  /// parts that have some; none for the others. Editing the mesh (markChanged()) drops them.
  const std::vector<Lod>& lods() const;
  /// The coarsest of this mesh and its stand-ins whose error stays within `tolerance` local units.
  const Mesh& detailFor(float tolerance) const;
  /// Whether it has stand-ins or a recipe for them (without making them).
  bool hasLods() const { return lodRecipe_ || !lods_.empty(); }
  /// How the stand-ins are made (run once, on first use).
  void setLodRecipe(std::function<std::vector<Lod>()> recipe);

  /// Opaque handle of the drawing back end (0 until uploaded).
  std::uint32_t backendHandle = 0;
  std::uint64_t backendVersion = 0;

 private:
  std::string name_ = "mesh";
  Bounds bounds_;
  std::uint64_t version_ = 1;
  bool sealed_ = false;
  // While the vectors are let go: how to get them back, and how many there were.
  std::function<void(Mesh&)> readBack_;
  std::size_t heldVertices_ = 0, heldIndices_ = 0;
  mutable std::function<std::vector<Lod>()> lodRecipe_;
  mutable std::vector<Lod> lods_;
};

using MeshRef = std::shared_ptr<Mesh>;

/// The mesh made under `key` once per run and shared (see MadeAssets), sealed as it is made:
/// `make()` returns it; drawn, it is held once, in the back end.
template <class Make>
MeshRef sharedMesh(std::string_view key, Make&& make) {
  return MadeAssets::get<Mesh>(key, [&] {
    MeshRef m = make();
    if (m) m->seal();
    return m;
  });
}

/// How far the vertices of `fine` lie from the surface of `coarse` at most (one nearest point
/// per vertex and triangle: for small meshes).
float strayOf(const Mesh& fine, const Mesh& coarse);

}  // namespace engine
