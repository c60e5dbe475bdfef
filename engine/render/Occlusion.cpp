#include "engine/render/Occlusion.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

namespace engine {
namespace {

// A triangle as its first corner and the two edges from it (what the ray test wants).
struct Tri {
  vec3 a, e1, e2;
};

// A bounding volume hierarchy over triangles, for "what does this ray meet first within reach".
class TriangleTree {
 public:
  explicit TriangleTree(std::vector<Tri> tris) : tris_(std::move(tris)) {
    if (tris_.empty()) return;
    centres_.reserve(tris_.size());
    for (const Tri& t : tris_) centres_.push_back(t.a + (t.e1 + t.e2) / 3.0f);
    order_.resize(tris_.size());
    for (std::size_t i = 0; i < order_.size(); ++i) order_[i] = static_cast<int>(i);
    nodes_.reserve(4 * tris_.size() / kLeaf + 1);
    nodes_.emplace_back();
    build(0, 0, static_cast<int>(tris_.size()));
  }

  bool empty() const { return tris_.empty(); }

  /// The distance to the nearest triangle along the ray within (tMin, tMax); tMax when none.
  float nearest(vec3 o, vec3 d, float tMin, float tMax) const {
    if (nodes_.empty()) return tMax;
    const vec3 inv(1.0f / (std::abs(d.x) > 1e-12f ? d.x : 1e-12f), 1.0f / (std::abs(d.y) > 1e-12f ? d.y : 1e-12f),
                   1.0f / (std::abs(d.z) > 1e-12f ? d.z : 1e-12f));
    std::array<int, 64> stack{};
    int top = 0;
    stack[top++] = 0;
    float best = tMax;
    while (top > 0) {
      const Node& n = nodes_[static_cast<std::size_t>(stack[--top])];
      if (slab(n, o, inv, tMin, best) > best) continue;
      if (n.count > 0) {
        for (int k = n.first; k < n.first + n.count; ++k) best = std::min(best, hit(tris_[static_cast<std::size_t>(order_[static_cast<std::size_t>(k)])], o, d, tMin, best));
      } else if (top + 2 <= static_cast<int>(stack.size())) {
        stack[top++] = n.left;
        stack[top++] = n.left + 1;
      }
    }
    return best;
  }

 private:
  static constexpr int kLeaf = 4;
  struct Node {
    vec3 lo, hi;
    int first = 0, count = 0, left = 0;  // a leaf holds `count` triangles from `first`; else children left, left + 1
  };

  // Fills node `index` (already in the list) with triangles [first, first + count) of the order.
  void build(int index, int first, int count) {
    vec3 lo(1e30f), hi(-1e30f), clo(1e30f), chi(-1e30f);
    for (int k = first; k < first + count; ++k) {
      const auto i = static_cast<std::size_t>(order_[static_cast<std::size_t>(k)]);
      const Tri& t = tris_[i];
      for (const vec3& p : {t.a, t.a + t.e1, t.a + t.e2}) lo = glm::min(lo, p), hi = glm::max(hi, p);
      clo = glm::min(clo, centres_[i]), chi = glm::max(chi, centres_[i]);
    }
    Node& node = nodes_[static_cast<std::size_t>(index)];
    node.lo = lo;
    node.hi = hi;
    const vec3 span = chi - clo;
    if (count <= kLeaf || std::max({span.x, span.y, span.z}) <= 0) {
      node.first = first;
      node.count = count;
      return;
    }
    // Split at the median along the longest extent of the centres; the two children sit side
    // by side, so a node keeps only the first one's index.
    const int axis = span.x >= span.y && span.x >= span.z ? 0 : span.y >= span.z ? 1 : 2;
    const auto begin = order_.begin() + first, mid = begin + count / 2, end = begin + count;
    std::nth_element(begin, mid, end, [&](int a, int b) {
      return centres_[static_cast<std::size_t>(a)][axis] < centres_[static_cast<std::size_t>(b)][axis];
    });
    const int left = static_cast<int>(nodes_.size());
    node.left = left;  // before the list grows and moves the node
    nodes_.emplace_back();
    nodes_.emplace_back();
    build(left, first, count / 2);
    build(left + 1, first + count / 2, count - count / 2);
  }

  // Where the ray enters the node's box within [tMin, tMax]; above tMax when it misses.
  static float slab(const Node& n, vec3 o, vec3 inv, float tMin, float tMax) {
    const vec3 t0 = (n.lo - o) * inv, t1 = (n.hi - o) * inv;
    const vec3 near = glm::min(t0, t1), far = glm::max(t0, t1);
    const float enter = std::max({near.x, near.y, near.z, tMin}), leave = std::min({far.x, far.y, far.z, tMax});
    return enter <= leave ? enter : tMax + 1;
  }

  // Möller-Trumbore, either side of the triangle.
  static float hit(const Tri& t, vec3 o, vec3 d, float tMin, float tMax) {
    const vec3 p = glm::cross(d, t.e2);
    const float det = glm::dot(t.e1, p);
    if (std::abs(det) < 1e-12f) return tMax;
    const float inv = 1.0f / det;
    const vec3 s = o - t.a;
    const float u = glm::dot(s, p) * inv;
    if (u < 0 || u > 1) return tMax;
    const vec3 q = glm::cross(s, t.e1);
    const float v = glm::dot(d, q) * inv;
    if (v < 0 || u + v > 1) return tMax;
    const float dist = glm::dot(t.e2, q) * inv;
    return dist > tMin && dist < tMax ? dist : tMax;
  }

  std::vector<Tri> tris_;
  std::vector<vec3> centres_;
  std::vector<int> order_;
  std::vector<Node> nodes_;
};

// Adds the triangle, halved across its longest edge until no edge is longer than `longest`
// (in at most 16 pieces):
// a long face (a crane's leg, a wall) would otherwise make every box of the tree it falls in
// as large as itself, and the short rays of the bake would look into all of them.
void addSplit(std::vector<Tri>& out, vec3 a, vec3 b, vec3 c, float longest, int depth = 0) {
  const float ab = glm::distance(a, b), bc = glm::distance(b, c), ca = glm::distance(c, a);
  if (depth >= 4 || std::max({ab, bc, ca}) <= longest) {
    out.push_back({a, b - a, c - a});
    return;
  }
  if (ab >= bc && ab >= ca) {
    const vec3 m = (a + b) * 0.5f;
    addSplit(out, a, m, c, longest, depth + 1), addSplit(out, m, b, c, longest, depth + 1);
  } else if (bc >= ca) {
    const vec3 m = (b + c) * 0.5f;
    addSplit(out, a, b, m, longest, depth + 1), addSplit(out, a, m, c, longest, depth + 1);
  } else {
    const vec3 m = (c + a) * 0.5f;
    addSplit(out, a, b, m, longest, depth + 1), addSplit(out, m, b, c, longest, depth + 1);
  }
}

void addTriangles(std::vector<Tri>& out, const Mesh& shared, const glm::mat4& m, float longest) {
  const Mesh& mesh = shared.data();
  const auto at = [&](std::uint32_t i) { return vec3(m * glm::vec4(mesh.positions[i], 1)); };
  for (std::size_t k = 0; k + 2 < mesh.indices.size(); k += 3) {
    const std::uint32_t i0 = mesh.indices[k], i1 = mesh.indices[k + 1], i2 = mesh.indices[k + 2];
    if (i0 >= mesh.positions.size() || i1 >= mesh.positions.size() || i2 >= mesh.positions.size()) continue;
    addSplit(out, at(i0), at(i1), at(i2), longest);
  }
}

// Directions over the hemisphere about +Z, denser towards the pole as the light a surface
// takes in is (cosine-weighted), laid on a golden-angle spiral so few rays cover it evenly.
std::vector<vec3> hemisphere(int n) {
  std::vector<vec3> dirs;
  const float golden = std::numbers::pi_v<float> * (3 - std::sqrt(5.0f));
  for (int i = 0; i < n; ++i) {
    const float u = (static_cast<float>(i) + 0.5f) / static_cast<float>(n);
    const float r = std::sqrt(u), a = golden * static_cast<float>(i);
    dirs.emplace_back(r * std::cos(a), r * std::sin(a), std::sqrt(std::max(0.0f, 1 - u)));
  }
  return dirs;
}

void bakeOne(Mesh& mesh, const TriangleTree& tree, const OcclusionBake& s, const std::vector<vec3>& dirs) {
  if (mesh.colors.size() != mesh.positions.size()) mesh.colors.assign(mesh.positions.size(), Color::white());
  const float size = std::max({mesh.bounds().size().x, mesh.bounds().size().y, mesh.bounds().size().z, 1e-6f});
  // Rays start a hair off the surface, so that they never meet the face they leave.
  const float lift = 1e-4f * size + 1e-4f * s.reach;
  for (std::size_t v = 0; v < mesh.positions.size(); ++v) {
    const vec3 n = v < mesh.normals.size() && glm::length(mesh.normals[v]) > 0 ? glm::normalize(mesh.normals[v]) : vec3(0, 1, 0);
    const vec3 side = std::abs(n.x) < 0.9f ? glm::normalize(glm::cross(n, vec3(1, 0, 0))) : glm::normalize(glm::cross(n, vec3(0, 1, 0)));
    const vec3 other = glm::cross(n, side);
    const vec3 o = mesh.positions[v] + n * lift;
    float hidden = 0;
    for (const vec3& l : dirs) {
      const vec3 d = side * l.x + other * l.y + n * l.z;
      float t = tree.empty() ? s.reach : tree.nearest(o, d, lift, s.reach);
      // A vertex on the ground (lifted off it a hair, either way) has it right under its rays.
      if (s.groundY && d.y < 0) t = std::min(t, std::max(0.0f, (*s.groundY - o.y) / d.y));
      if (t < s.reach) {
        const float k = t / s.reach;
        hidden += 1 - k * k;
      }
    }
    const float keep = 1 - s.strength * hidden / static_cast<float>(dirs.size());
    Color& c = mesh.colors[v];
    c = {c.r * keep, c.g * keep, c.b * keep, c.a};
  }
}

}  // namespace

void bakeOcclusion(Mesh& mesh, const OcclusionBake& settings, std::span<const Occluder> others) {
  mesh.data();
  if (mesh.positions.empty() || settings.reach <= 0 || settings.rays <= 0) return;
  std::vector<Tri> tris;
  if (settings.self) addTriangles(tris, mesh, glm::mat4(1.0f), settings.reach);
  for (const Occluder& o : others)
    if (o.mesh) addTriangles(tris, *o.mesh, o.transform, settings.reach);
  const TriangleTree tree(std::move(tris));
  const std::vector<vec3> dirs = hemisphere(settings.rays);
  // The stand-ins are made now, from the mesh as it is, and shaded by the same surroundings
  // (their own coarser surface stays close enough to the full one's).
  const std::vector<Mesh::Lod> lods = mesh.hasLods() ? mesh.lods() : std::vector<Mesh::Lod>{};
  for (const Mesh::Lod& l : lods)
    if (l.mesh) {
      bakeOne(*l.mesh, tree, settings, dirs);
      l.mesh->markChanged();
    }
  bakeOne(mesh, tree, settings, dirs);
  mesh.markChanged();  // drops the stand-ins' recipe: they are handed back as made
  if (!lods.empty()) mesh.setLodRecipe([lods] { return lods; });
}

}  // namespace engine
