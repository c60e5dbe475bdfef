#include "engine/render/Mesh.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>
#include <utility>

#include "engine/core/Log.h"
#include "engine/render/MeshBuilder.h"

namespace engine {

void Bounds::encapsulate(vec3 p) {
  const vec3 lo = glm::min(min(), p), hi = glm::max(max(), p);
  *this = fromMinMax(lo, hi);
}

bool Bounds::contains(vec3 p) const {
  const vec3 d = glm::abs(p - center);
  return d.x <= extents.x && d.y <= extents.y && d.z <= extents.z;
}

namespace {

using detail::Builder;
constexpr float kPi = std::numbers::pi_v<float>;

vec3 around(float radius, float y, float angle) { return {radius * std::cos(angle), y, radius * std::sin(angle)}; }

// The solid of revolution itself, without stand-ins; `widen` scales its radius (not its normals).
std::shared_ptr<Mesh> latheMesh(std::span<const vec2> profile, int segments, std::string name, float widen = 1) {
  segments = std::clamp(segments, 3, 512);
  Builder b;
  if (profile.size() < 2) {
    logWarning("Mesh \"" + name + "\": a lathe profile needs two points or more");
    return b.finish(std::move(name));
  }
  // Normal of each profile segment in (radial, y); corners sharper than ~40 degrees stay hard.
  std::vector<vec2> segNormal;
  std::vector<float> along{0};
  for (std::size_t k = 0; k + 1 < profile.size(); ++k) {
    const vec2 d = profile[k + 1] - profile[k];
    const float len = glm::length(d);
    segNormal.push_back(len > 0 ? vec2(d.y, -d.x) / len : vec2(1, 0));
    along.push_back(along.back() + len);
  }
  const float total = along.back() > 0 ? along.back() : 1;
  const float hardCos = std::cos(40.0f * kPi / 180.0f);
  // One ring of vertices per profile point where the surface is smooth, two (one per side)
  // at hard corners, so smooth shapes share their vertices between neighbouring bands.
  const std::size_t last = profile.size() - 1;
  std::vector<std::uint32_t> ringBelow(profile.size(), 0), ringAbove(profile.size(), 0);
  const auto ring = [&](std::size_t k, vec2 normal) {
    const std::uint32_t first = static_cast<std::uint32_t>(b.p.size());
    for (int i = 0; i <= segments; ++i) {
      const float ang = 2 * kPi * static_cast<float>(i) / segments;
      b.vertex(around(profile[k].x * widen, profile[k].y, ang), glm::normalize(around(normal.x, normal.y, ang)),
               {static_cast<float>(i) / segments, along[k] / total});
    }
    return first;
  };
  for (std::size_t k = 0; k <= last; ++k) {
    const bool hasBelow = k > 0, hasAbove = k < last;
    if (hasBelow && hasAbove && glm::dot(segNormal[k - 1], segNormal[k]) > hardCos) {
      ringBelow[k] = ringAbove[k] = ring(k, glm::normalize(segNormal[k - 1] + segNormal[k]));
    } else {
      if (hasBelow) ringBelow[k] = ring(k, segNormal[k - 1]);
      if (hasAbove) ringAbove[k] = ring(k, segNormal[k]);
    }
  }
  for (std::size_t k = 0; k < last; ++k) {
    for (int i = 0; i < segments; ++i) {
      const std::uint32_t a0 = ringAbove[k] + i, c0 = a0 + 1, a1 = ringBelow[k + 1] + i, c1 = a1 + 1;
      const float mid = 2 * kPi * (i + 0.5f) / segments;
      const vec3 facing = around(segNormal[k].x, segNormal[k].y, mid);
      if (profile[k].x > 0) b.tri(a0, a1, c0, facing);
      if (profile[k + 1].x > 0) b.tri(c0, a1, c1, facing);
    }
  }
  // Flat caps on open ends.
  const auto cap = [&](vec2 pt, float ny) {
    if (pt.x <= 0) return;
    const vec3 nrm(0, ny, 0);
    const auto centre = b.vertex({0, pt.y, 0}, nrm, {0.5f, 0.5f});
    const std::uint32_t first = static_cast<std::uint32_t>(b.p.size());
    for (int i = 0; i <= segments; ++i) {
      const float ang = 2 * kPi * static_cast<float>(i) / segments;
      b.vertex(around(pt.x * widen, pt.y, ang), nrm, {0.5f + 0.5f * std::cos(ang), 0.5f + 0.5f * std::sin(ang)});
    }
    for (int i = 0; i < segments; ++i) b.tri(centre, first + i, first + i + 1, nrm);
  };
  cap(profile.front(), -1);
  cap(profile.back(), 1);
  return b.finish(std::move(name));
}


// Drops the profile points that stray less than `tolerance` from the line between their
// neighbours (Douglas-Peucker); the ends always stay.
void simplifyProfile(std::span<const vec2> in, std::size_t a, std::size_t b, float tolerance, std::vector<bool>& keep) {
  if (b <= a + 1) return;
  const vec2 p = in[a], d = in[b] - in[a];
  const float len = glm::length(d);
  std::size_t worst = a;
  float far = -1;
  for (std::size_t k = a + 1; k < b; ++k) {
    const vec2 q = in[k] - p;
    const float off = len > 0 ? std::abs(d.x * q.y - d.y * q.x) / len : glm::length(q);
    if (off > far) far = off, worst = k;
  }
  if (far <= tolerance) return;
  keep[worst] = true;
  simplifyProfile(in, a, worst, tolerance, keep);
  simplifyProfile(in, worst, b, tolerance, keep);
}

// The profile without the points that stray less than `tolerance` from the line between
// their neighbours, and how far the dropped points lie from it at most.
struct CoarseProfile {
  std::vector<vec2> points;
  float error = 0;
};
CoarseProfile coarser(const std::vector<vec2>& profile, float tolerance) {
  std::vector<bool> keep(profile.size(), false);
  keep.front() = keep.back() = true;
  simplifyProfile(profile, 0, profile.size() - 1, tolerance, keep);
  CoarseProfile out;
  std::size_t last = 0;
  for (std::size_t k = 0; k < profile.size(); ++k) {
    if (!keep[k]) continue;
    for (std::size_t d = last + 1; d < k; ++d) out.error = std::max(out.error, detail::offSegment(profile[d], profile[last], profile[k]));
    out.points.push_back(profile[k]);
    last = k;
  }
  return out;
}

// About three quarters of `n`, at least `least`.
int fewer(int n, int least) { return std::max(least, n * 3 / 4); }

// Keeps a stand-in only where it saves a quarter of the triangles of the last one kept (or of
// the full mesh of `full` triangles).
void keepIfFewer(std::vector<Mesh::Lod>& out, std::shared_ptr<Mesh> mesh, float error, std::size_t full) {
  const std::size_t last = out.empty() ? full : out.back().mesh->triangleCount();
  if (!mesh->indices.empty() && 4 * mesh->triangleCount() <= 3 * last) out.push_back({std::move(mesh), error});
}

// Stand-ins of a lathed shape: about three quarters of the segments each time, down to four,
// each on the profile simplified to half of how far its ring's chords stray from the circle;
// last, for shapes a few pixels tall, the four segments on a profile twice as coarse as the
// chords. Each ring of a stand-in is widened so that its corners stand out of the circle as
// far as its chords cut into it: drawn small, a shape keeps its size instead of shrinking
// with every coarser ring. Its error bounds how far its surface and the full one's lie apart
// (radially, where each lies between its chords and its corners, plus the profile's error).
std::vector<Mesh::Lod> latheLods(const std::vector<vec2>& profile, int segments, const std::string& name) {
  std::vector<Mesh::Lod> out;
  float radius = 0;
  for (const vec2& q : profile) radius = std::max(radius, std::abs(q.x));
  segments = std::clamp(segments, 3, 512);
  const std::size_t full = latheMesh(profile, segments, name)->triangleCount();
  const float fullChord = std::cos(kPi / static_cast<float>(segments));
  // `s` segments on the profile simplified to `coarseness` times their chords' sagitta.
  const auto add = [&](int s, float coarseness) {
    const float chord = std::cos(kPi / static_cast<float>(s)), widen = 2 / (1 + chord);
    const CoarseProfile coarse = coarser(profile, coarseness * radius * (1 - chord));
    // Its corners lie (widen - 1) out of the circle, its chords as far in; the full mesh's
    // chords cut in by its own sagitta.
    const float off = radius * (widen - 1);
    const float error = std::max(off + widen * coarse.error, off + radius * (1 - fullChord));
    keepIfFewer(out, latheMesh(coarse.points, s, name, widen), error, full);
  };
  for (int s = segments; s > 4;) add(s = fewer(s, 4), 0.5f);
  if (segments >= 4) add(4, 2);
  return out;
}

}  // namespace

// [SECTION] Factories

std::shared_ptr<Mesh> Mesh::box(vec3 size, bool uvsInUnits) {
  Builder b;
  const vec3 h = size * 0.5f;
  // Each face: its normal and two in-face axes with cross(u, v) == normal.
  const std::array<std::array<vec3, 3>, 6> faces{{
      {vec3(1, 0, 0), vec3(0, 1, 0), vec3(0, 0, 1)},
      {vec3(-1, 0, 0), vec3(0, 0, 1), vec3(0, 1, 0)},
      {vec3(0, 1, 0), vec3(0, 0, 1), vec3(1, 0, 0)},
      {vec3(0, -1, 0), vec3(1, 0, 0), vec3(0, 0, 1)},
      {vec3(0, 0, 1), vec3(1, 0, 0), vec3(0, 1, 0)},
      {vec3(0, 0, -1), vec3(0, 1, 0), vec3(1, 0, 0)},
  }};
  for (const auto& f : faces) {
    const vec3 nrm = f[0], u = f[1], v = f[2];
    const vec3 c = nrm * h, du = u * h, dv = v * h;
    const vec2 t = uvsInUnits ? vec2(glm::length(du) * 2, glm::length(dv) * 2) : vec2(1);
    const auto a = b.vertex(c - du - dv, nrm, {0, 0});
    const auto e = b.vertex(c + du - dv, nrm, {t.x, 0});
    const auto g = b.vertex(c + du + dv, nrm, {t.x, t.y});
    const auto k = b.vertex(c - du + dv, nrm, {0, t.y});
    b.quad(a, e, g, k, nrm);
  }
  return b.finish("box");
}

std::shared_ptr<Mesh> Mesh::plane(float width, float depth, int cells) {
  cells = std::clamp(cells, 1, 512);
  Builder b;
  const vec3 up(0, 1, 0);
  for (int j = 0; j <= cells; ++j)
    for (int i = 0; i <= cells; ++i) {
      const float u = static_cast<float>(i) / cells, v = static_cast<float>(j) / cells;
      b.vertex({(u - 0.5f) * width, 0, (v - 0.5f) * depth}, up, {u * width, v * depth});
    }
  const auto at = [&](int i, int j) { return static_cast<std::uint32_t>(j * (cells + 1) + i); };
  for (int j = 0; j < cells; ++j)
    for (int i = 0; i < cells; ++i) b.quad(at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1), up);
  return b.finish("plane");
}

std::shared_ptr<Mesh> Mesh::quad(float width, float height) {
  Builder b;
  const vec3 nrm(0, 0, -1);
  const float w = width / 2, h = height / 2;
  const auto a = b.vertex({-w, -h, 0}, nrm, {0, 0});
  const auto c = b.vertex({w, -h, 0}, nrm, {1, 0});
  const auto d = b.vertex({w, h, 0}, nrm, {1, 1});
  const auto e = b.vertex({-w, h, 0}, nrm, {0, 1});
  b.quad(a, c, d, e, nrm);
  return b.finish("quad");
}

std::shared_ptr<Mesh> Mesh::lathe(std::span<const vec2> profile, int segments, std::string name) {
  auto m = latheMesh(profile, segments, name);
  if (!m->indices.empty())
    m->setLodRecipe([profile = std::vector<vec2>(profile.begin(), profile.end()), segments, name] {
      return latheLods(profile, segments, name);
    });
  return m;
}

std::shared_ptr<Mesh> Mesh::sphere(float radius, int segments, int rings) {
  rings = std::clamp(rings, 2, 256);
  std::vector<vec2> prof;
  for (int j = 0; j <= rings; ++j) {
    const float a = -kPi / 2 + kPi * static_cast<float>(j) / rings;
    prof.push_back({j == 0 || j == rings ? 0.0f : radius * std::cos(a), radius * std::sin(a)});
  }
  auto m = lathe(prof, segments, "sphere");
  return m;
}

std::shared_ptr<Mesh> Mesh::cylinder(float radius, float height, int segments) {
  const std::array<vec2, 2> prof{vec2(radius, -height / 2), vec2(radius, height / 2)};
  return lathe(prof, segments, "cylinder");
}

std::shared_ptr<Mesh> Mesh::capsule(float radius, float height, int segments) {
  const float half = std::max(0.0f, height / 2 - radius);
  const int arc = 8;
  std::vector<vec2> prof;
  for (int j = 0; j <= arc; ++j) {
    const float a = -kPi / 2 + (kPi / 2) * static_cast<float>(j) / arc;
    prof.push_back({j == 0 ? 0.0f : radius * std::cos(a), -half + radius * std::sin(a)});
  }
  for (int j = 0; j <= arc; ++j) {
    const float a = (kPi / 2) * static_cast<float>(j) / arc;
    prof.push_back({j == arc ? 0.0f : radius * std::cos(a), half + radius * std::sin(a)});
  }
  return lathe(prof, segments, "capsule");
}

std::shared_ptr<Mesh> Mesh::cone(float radius, float height, int segments) {
  const std::array<vec2, 2> prof{vec2(radius, 0), vec2(0, height)};
  return lathe(prof, segments, "cone");
}

std::shared_ptr<Mesh> Mesh::bottle(float height, float radius, int segments) {
  const float h = height, r = radius;
  // Base with a small bevel, straight body, rounded shoulder, neck, lip.
  const std::vector<vec2> prof{
      {r * 0.86f, 0},        {r * 0.97f, h * 0.012f}, {r, h * 0.04f},          {r, h * 0.56f},
      {r * 0.96f, h * 0.62f}, {r * 0.82f, h * 0.67f}, {r * 0.58f, h * 0.71f},  {r * 0.40f, h * 0.75f},
      {r * 0.34f, h * 0.80f}, {r * 0.32f, h * 0.93f}, {r * 0.38f, h * 0.935f}, {r * 0.38f, h * 0.99f},
      {r * 0.33f, h},
  };
  return lathe(prof, segments, "bottle");
}

namespace {
std::shared_ptr<Mesh> ringTargetMesh(float radius, float thickness, std::span<const TargetRing> rings, int segments);
}

std::shared_ptr<Mesh> Mesh::ringTarget(float radius, float thickness, std::span<const TargetRing> rings, int segments) {
  segments = std::clamp(segments, 8, 512);
  auto m = ringTargetMesh(radius, thickness, rings, segments);
  // Stand-ins: half the segments each time, down to twelve; the rings' edges stray as a lathe's do.
  m->setLodRecipe([radius, thickness, list = std::vector<TargetRing>(rings.begin(), rings.end()), segments] {
    float outer = radius;
    for (const TargetRing& r : list) outer = std::max(outer, r.outerRadius);
    std::vector<Lod> out;
    for (int s = segments / 2; s >= 12; s /= 2)
      out.push_back({ringTargetMesh(radius, thickness, list, s), outer * (1 - std::cos(kPi / static_cast<float>(s))) * 1.5f});
    return out;
  });
  return m;
}

namespace {

std::shared_ptr<Mesh> ringTargetMesh(float radius, float thickness, std::span<const TargetRing> rings, int segments) {
  std::vector<TargetRing> list(rings.begin(), rings.end());
  if (list.empty()) {
    const Color gold{1.0f, 0.84f, 0.1f, 1}, red{0.86f, 0.1f, 0.1f, 1}, blue{0.1f, 0.45f, 0.85f, 1},
        black{0.08f, 0.08f, 0.08f, 1}, white{0.95f, 0.95f, 0.92f, 1};
    const Color order[5] = {gold, red, blue, black, white};
    for (int k = 0; k < 5; ++k) list.push_back({radius * (k + 1) / 5.0f, order[k]});
  }
  std::sort(list.begin(), list.end(), [](const TargetRing& a, const TargetRing& b) { return a.outerRadius < b.outerRadius; });
  const float outer = list.back().outerRadius;
  Builder b;
  b.coloured = true;
  const vec3 front(0, 0, -1), back(0, 0, 1);
  const auto ringPoint = [&](float rr, float z, int i) {
    const float a = 2 * kPi * static_cast<float>(i) / segments;
    return vec3(rr * std::cos(a), rr * std::sin(a), z);
  };
  const auto uvOf = [&](vec3 q) { return vec2(0.5f + q.x / (2 * outer), 0.5f + q.y / (2 * outer)); };
  // Front face: one annulus per ring, each with vertices of its own colour so the rings stay sharp.
  float inner = 0;
  for (const TargetRing& ring : list) {
    const std::uint32_t first = static_cast<std::uint32_t>(b.p.size());
    for (int i = 0; i <= segments; ++i) {
      const vec3 qi = ringPoint(inner, 0, i), qo = ringPoint(ring.outerRadius, 0, i);
      b.vertex(qi, front, uvOf(qi), ring.color);
      b.vertex(qo, front, uvOf(qo), ring.color);
    }
    for (int i = 0; i < segments; ++i) {
      const std::uint32_t i0 = first + 2 * i, o0 = i0 + 1, i1 = i0 + 2, o1 = i0 + 3;
      if (inner > 0) b.tri(i0, o0, i1, front);
      b.tri(i1, o0, o1, front);
    }
    inner = ring.outerRadius;
  }
  // Back face and rim in a straw colour.
  const Color straw{0.78f, 0.68f, 0.45f, 1};
  const auto centre = b.vertex({0, 0, thickness}, back, {0.5f, 0.5f}, straw);
  std::uint32_t first = static_cast<std::uint32_t>(b.p.size());
  for (int i = 0; i <= segments; ++i) {
    const vec3 q = ringPoint(outer, thickness, i);
    b.vertex(q, back, uvOf(q), straw);
  }
  for (int i = 0; i < segments; ++i) b.tri(centre, first + i, first + i + 1, back);
  first = static_cast<std::uint32_t>(b.p.size());
  for (int i = 0; i <= segments; ++i) {
    const vec3 q0 = ringPoint(outer, 0, i), q1 = ringPoint(outer, thickness, i);
    const vec3 nrm = glm::normalize(vec3(q0.x, q0.y, 0));
    const float u = static_cast<float>(i) / segments;
    b.vertex(q0, nrm, {u, 0}, straw);
    b.vertex(q1, nrm, {u, 1}, straw);
  }
  for (int i = 0; i < segments; ++i) {
    const std::uint32_t a0 = first + 2 * i, a1 = a0 + 1, c0 = a0 + 2, c1 = a0 + 3;
    const vec3 out = glm::normalize(ringPoint(1, 0, i) + ringPoint(1, 0, i + 1));
    b.quad(a0, c0, c1, a1, out);
  }
  return b.finish("ring_target");
}

}  // namespace

std::shared_ptr<Mesh> Mesh::fromTriangles(std::vector<vec3> positions, std::vector<std::uint32_t> indices,
                                          std::vector<vec3> normals, std::vector<vec2> uvs, std::vector<Color> colors,
                                          std::string name) {
  auto m = std::make_shared<Mesh>(std::move(name));
  const std::size_t whole = indices.size() / 3 * 3;
  std::size_t dropped = indices.size() - whole;
  for (std::size_t t = 0; t < whole; t += 3) {
    if (indices[t] < positions.size() && indices[t + 1] < positions.size() && indices[t + 2] < positions.size())
      m->indices.insert(m->indices.end(), {indices[t], indices[t + 1], indices[t + 2]});
    else
      dropped += 3;
  }
  if (dropped) logWarning("Mesh \"" + m->name() + "\": dropped " + std::to_string(dropped) + " indices out of range or not in whole triangles");
  const bool computeNormals = normals.size() != positions.size();
  if (!normals.empty() && computeNormals) logWarning("Mesh \"" + m->name() + "\": normals do not match the vertices, computed instead");
  if (!colors.empty() && colors.size() != positions.size()) {
    logWarning("Mesh \"" + m->name() + "\": colours do not match the vertices, dropped");
    colors.clear();
  }
  m->positions = std::move(positions);
  m->normals = std::move(normals);
  m->uvs = std::move(uvs);
  m->colors = std::move(colors);
  if (computeNormals) m->recalculateNormals();
  m->markChanged();
  return m;
}

// [SECTION] Data

void Mesh::recalculateNormals() {
  normals.assign(positions.size(), vec3(0.0f));
  for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
    const auto a = indices[t], b = indices[t + 1], c = indices[t + 2];
    if (a >= positions.size() || b >= positions.size() || c >= positions.size()) continue;
    const vec3 g = glm::cross(positions[b] - positions[a], positions[c] - positions[a]);
    normals[a] += g;
    normals[b] += g;
    normals[c] += g;
  }
  for (vec3& n : normals) {
    const float len = glm::length(n);
    n = len > 0 ? n / len : vec3(0, 1, 0);
  }
}

const std::vector<Mesh::Lod>& Mesh::lods() const {
  if (lodRecipe_) {
    lods_ = lodRecipe_();
    lodRecipe_ = nullptr;
    if (sealed_)
      for (const Lod& l : lods_)
        if (l.mesh) l.mesh->seal();
  }
  return lods_;
}

const Mesh& Mesh::detailFor(float tolerance) const {
  const Mesh* pick = this;
  for (const Lod& l : lods())
    if (l.error <= tolerance && l.mesh && l.mesh->triangleCount() > 0) pick = l.mesh.get();
  return *pick;
}

void Mesh::setLodRecipe(std::function<std::vector<Lod>()> recipe) {
  lodRecipe_ = std::move(recipe);
  lods_.clear();
}

void Mesh::seal() {
  if (sealed_) return;
  sealed_ = true;
  // What a draw shows of a colour: 8 bits a channel, the same when read back from a copy.
  const auto eightBits = [](float v) { return std::round(std::clamp(v, 0.0f, 1.0f) * 255.0f) / 255.0f; };
  for (Color& c : colors) c = {eightBits(c.r), eightBits(c.g), eightBits(c.b), eightBits(c.a)};
  for (const Lod& l : lods_)
    if (l.mesh) l.mesh->seal();
}

const Mesh& Mesh::data() const {
  if (readBack_) {
    Mesh& self = const_cast<Mesh&>(*this);  // the same data, back in memory
    std::exchange(self.readBack_, nullptr)(self);
  }
  return *this;
}

bool Mesh::releaseData(std::function<void(Mesh&)> readBack) {
  if (!sealed_ || readBack_ || !readBack || positions.empty()) return false;
  heldVertices_ = positions.size();
  heldIndices_ = indices.size();
  std::vector<vec3>().swap(positions);
  std::vector<vec3>().swap(normals);
  std::vector<vec2>().swap(uvs);
  std::vector<Color>().swap(colors);
  std::vector<std::uint32_t>().swap(indices);
  readBack_ = std::move(readBack);
  return true;
}

void Mesh::markChanged() {
  sealed_ = false;
  readBack_ = nullptr;
  lodRecipe_ = nullptr;
  lods_.clear();
  normals.resize(positions.size(), vec3(0, 1, 0));
  uvs.resize(positions.size(), vec2(0.0f));
  if (!colors.empty()) colors.resize(positions.size(), Color::white());
  if (positions.empty()) {
    bounds_ = {};
  } else {
    vec3 lo = positions[0], hi = positions[0];
    for (const vec3& p : positions) {
      lo = glm::min(lo, p);
      hi = glm::max(hi, p);
    }
    bounds_ = Bounds::fromMinMax(lo, hi);
  }
  ++version_;
}

float strayOf(const Mesh& fineMesh, const Mesh& coarseMesh) {
  const Mesh& fine = fineMesh.data();
  const Mesh& coarse = coarseMesh.data();
  float worst = 0;
  for (const vec3& p : fine.positions) {
    float best = std::numeric_limits<float>::max();
    for (std::size_t t = 0; t + 2 < coarse.indices.size(); t += 3) {
      const vec3 q = nearestOnTriangle(p, coarse.positions[coarse.indices[t]], coarse.positions[coarse.indices[t + 1]],
                                       coarse.positions[coarse.indices[t + 2]]);
      best = std::min(best, glm::length(p - q));
    }
    worst = std::max(worst, best);
  }
  return worst;
}

}  // namespace engine
