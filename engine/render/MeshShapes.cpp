// The mesh library beyond the primitives: prisms, swept tubes, height fields and merged parts,
// so that props are a few lines of data rather than hand-typed vertices.

#include <algorithm>
#include <cmath>
#include <numbers>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/Noise.h"

namespace engine {
namespace {

using detail::Builder;
using detail::offSegment;

float signedArea(const std::vector<vec2>& poly) {
  float a = 0;
  for (std::size_t i = 0, n = poly.size(); i < n; ++i) {
    const vec2 p = poly[i], q = poly[(i + 1) % n];
    a += p.x * q.y - q.x * p.y;
  }
  return a / 2;
}

// Drops repeated neighbours (and a last point equal to the first) so no edge has zero length.
std::vector<vec2> cleanOutline(std::span<const vec2> in) {
  std::vector<vec2> out;
  for (const vec2& p : in)
    if (out.empty() || glm::length(p - out.back()) > 1e-6f) out.push_back(p);
  while (out.size() > 1 && glm::length(out.front() - out.back()) <= 1e-6f) out.pop_back();
  return out;
}

float cross2(vec2 a, vec2 b) { return a.x * b.y - a.y * b.x; }

bool insideTriangle(vec2 p, vec2 a, vec2 b, vec2 c) {
  return cross2(b - a, p - a) > 0 && cross2(c - b, p - b) > 0 && cross2(a - c, p - c) > 0;
}

// Ear clipping of a simple polygon; triangles as index triples into `poly`, counter-clockwise.
std::vector<std::uint32_t> triangulate(const std::vector<vec2>& poly) {
  std::vector<std::uint32_t> left(poly.size()), out;
  for (std::size_t i = 0; i < poly.size(); ++i) left[i] = static_cast<std::uint32_t>(i);
  if (signedArea(poly) < 0) std::reverse(left.begin(), left.end());
  while (left.size() > 3) {
    bool clipped = false;
    for (std::size_t i = 0; i < left.size(); ++i) {
      const std::uint32_t ia = left[(i + left.size() - 1) % left.size()], ib = left[i], ic = left[(i + 1) % left.size()];
      const vec2 a = poly[ia], b = poly[ib], c = poly[ic];
      if (cross2(b - a, c - b) <= 1e-9f) continue;  // reflex or flat: not an ear
      bool empty = true;
      for (std::uint32_t j : left)
        if (j != ia && j != ib && j != ic && insideTriangle(poly[j], a, b, c)) {
          empty = false;
          break;
        }
      if (!empty) continue;
      out.insert(out.end(), {ia, ib, ic});
      left.erase(left.begin() + static_cast<std::ptrdiff_t>(i));
      clipped = true;
      break;
    }
    if (!clipped) break;  // only flat corners remain: nothing with area is left to cover
  }
  if (left.size() == 3 && cross2(poly[left[1]] - poly[left[0]], poly[left[2]] - poly[left[1]]) > 1e-9f)
    out.insert(out.end(), {left[0], left[1], left[2]});
  return out;
}

// The moving frame of a swept section at each path point: tangent, the section's x and y axes.
struct Frame {
  vec3 t, x, y;
};

std::vector<Frame> pathFrames(std::span<const vec3> path) {
  const std::size_t n = path.size();
  std::vector<vec3> tangents(n);
  const auto dir = [&](std::size_t a, std::size_t b) {
    const vec3 d = path[b] - path[a];
    return glm::length(d) > 1e-9f ? glm::normalize(d) : vec3(0);
  };
  for (std::size_t k = 0; k < n; ++k) {
    vec3 t = k == 0 ? dir(0, 1) : k + 1 == n ? dir(k - 1, k) : dir(k - 1, k) + dir(k, k + 1);
    if (glm::length(t) < 1e-6f) t = k > 0 ? tangents[k - 1] : vec3(0, 0, 1);
    tangents[k] = glm::normalize(t);
  }
  std::vector<Frame> frames(n);
  const vec3 t0 = tangents[0];
  const vec3 up = std::abs(t0.y) > 0.999f ? vec3(0, 0, 1) : vec3(0, 1, 0);
  vec3 x = glm::normalize(glm::cross(up, t0));
  for (std::size_t k = 0; k < n; ++k) {
    const vec3 t = tangents[k];
    // Carried along by projection: the section turns with the path and does not twist.
    vec3 carried = x - t * glm::dot(x, t);
    if (glm::length(carried) < 1e-5f) carried = glm::cross(glm::abs(t.y) > 0.9f ? vec3(0, 0, 1) : vec3(0, 1, 0), t);
    x = glm::normalize(carried);
    frames[k] = {t, x, glm::cross(t, x)};
  }
  return frames;
}

}  // namespace

// [SECTION] Prisms and tubes

namespace {

// The tube itself, without stand-ins; the section already cleaned.
std::shared_ptr<Mesh> sweepMesh(const std::vector<vec2>& section, std::span<const vec3> path, std::span<const float> scales,
                                std::string name) {
  Builder b;
  if (section.size() < 3 || path.size() < 2) {
    log("Mesh \"" + name + "\": a sweep needs a section of three points or more and a path of two or more");
    return b.finish(std::move(name));
  }
  if (!scales.empty() && scales.size() != path.size()) {
    log("Mesh \"" + name + "\": " + std::to_string(scales.size()) + " scales for " + std::to_string(path.size()) +
        " path points, ignored");
    scales = {};
  }
  const auto scaleAt = [&](std::size_t k) { return scales.empty() ? 1.0f : std::max(0.0f, scales[k]); };
  const std::size_t m = section.size();
  const bool ccw = signedArea(section) > 0;
  // Outward normal of each section edge, and whether each corner is gentle enough to shade smooth.
  std::vector<vec2> edgeNormal(m);
  for (std::size_t i = 0; i < m; ++i) {
    const vec2 d = glm::normalize(section[(i + 1) % m] - section[i]);
    edgeNormal[i] = ccw ? vec2(d.y, -d.x) : vec2(-d.y, d.x);
  }
  const float hardCos = std::cos(40.0f * std::numbers::pi_v<float> / 180.0f);
  const auto cornerNormal = [&](std::size_t i, std::size_t edge) {
    const vec2 before = edgeNormal[(i + m - 1) % m], after = edgeNormal[i % m];
    return glm::dot(before, after) > hardCos ? glm::normalize(before + after) : edgeNormal[edge];
  };
  std::vector<float> around{0};
  for (std::size_t i = 0; i < m; ++i) around.push_back(around.back() + glm::length(section[(i + 1) % m] - section[i]));
  std::vector<float> along{0};
  for (std::size_t k = 1; k < path.size(); ++k) along.push_back(along.back() + glm::length(path[k] - path[k - 1]));

  const std::vector<Frame> frames = pathFrames(path);
  const auto place = [&](std::size_t k, vec2 q) { return path[k] + (frames[k].x * q.x + frames[k].y * q.y) * scaleAt(k); };
  const auto orient = [&](std::size_t k, vec2 nq) { return glm::normalize(frames[k].x * nq.x + frames[k].y * nq.y); };
  // Each section edge is a band of its own, so hard corners keep their own normals.
  for (std::size_t e = 0; e < m; ++e) {
    const std::size_t e1 = (e + 1) % m;
    const vec2 n0 = cornerNormal(e, e), n1 = cornerNormal(e1, e);
    std::uint32_t prevA = 0, prevB = 0;
    for (std::size_t k = 0; k < path.size(); ++k) {
      const std::uint32_t a = b.vertex(place(k, section[e]), orient(k, n0), {around[e], along[k]});
      const std::uint32_t c = b.vertex(place(k, section[e1]), orient(k, n1), {around[e + 1], along[k]});
      if (k > 0) {
        const vec3 facing = orient(k - 1, edgeNormal[e]) + orient(k, edgeNormal[e]);
        // A ring of scale 0 is a point: only the triangle that still has area is kept.
        if (scaleAt(k - 1) > 0) b.tri(prevA, prevB, c, facing);
        if (scaleAt(k) > 0) b.tri(prevA, c, a, facing);
      }
      prevA = a, prevB = c;
    }
  }
  const std::vector<std::uint32_t> capTris = triangulate(section);
  const auto cap = [&](std::size_t k, float sign) {
    if (scaleAt(k) <= 0) return;
    const vec3 nrm = frames[k].t * sign;
    const std::uint32_t first = static_cast<std::uint32_t>(b.p.size());
    for (const vec2& q : section) b.vertex(place(k, q), nrm, q * scaleAt(k));
    for (std::size_t t = 0; t + 2 < capTris.size(); t += 3)
      b.tri(first + capTris[t], first + capTris[t + 1], first + capTris[t + 2], nrm);
  };
  cap(0, -1);
  cap(path.size() - 1, 1);
  return b.finish(std::move(name));
}

// Stand-ins of a tube: every other corner of the section dropped each time, while six or more
// remain; the error is how far the dropped corners lie from the coarser outline, at the
// largest scale along the path.
std::vector<Mesh::Lod> sweepLods(const std::vector<vec2>& section, const std::vector<vec3>& path, const std::vector<float>& scales,
                                 const std::string& name) {
  float widest = 1;
  if (!scales.empty()) widest = *std::max_element(scales.begin(), scales.end());
  std::vector<Mesh::Lod> out;
  const std::size_t n = section.size();
  for (std::size_t step = 2; n / step >= 3 && n / (step / 2) >= 6; step *= 2) {
    std::vector<vec2> coarse;
    for (std::size_t i = 0; i < n; i += step) coarse.push_back(section[i]);
    float error = 0;
    for (std::size_t i = 0; i < n; ++i) {
      const std::size_t a = i / step * step, b = a + step < n ? a + step : 0;
      error = std::max(error, offSegment(section[i], section[a], section[b]));
    }
    out.push_back({sweepMesh(coarse, path, scales, name), error * widest});
  }
  return out;
}

}  // namespace

std::shared_ptr<Mesh> Mesh::sweep(std::span<const vec2> sectionIn, std::span<const vec3> path, std::span<const float> scales,
                                  std::string name) {
  std::vector<vec2> section = cleanOutline(sectionIn);
  auto m = sweepMesh(section, path, scales, name);
  if (section.size() >= 6 && !m->indices.empty() && (scales.empty() || scales.size() == path.size()))
    m->setLodRecipe([section = std::move(section), path = std::vector<vec3>(path.begin(), path.end()),
                     scales = std::vector<float>(scales.begin(), scales.end()), name] { return sweepLods(section, path, scales, name); });
  return m;
}

std::shared_ptr<Mesh> Mesh::extrude(std::span<const vec2> outline, float depth, std::string name) {
  // A straight sweep along +Z: its first frame has x along X and y along Y, so the outline stays as drawn.
  const vec3 path[2] = {vec3(0), vec3(0, 0, std::max(depth, 1e-4f))};
  return sweep(outline, path, {}, std::move(name));
}

// [SECTION] Height fields

std::shared_ptr<Mesh> Mesh::grid(float width, float depth, int cells, const std::function<float(float, float)>& height,
                                 const std::function<Color(vec3, vec3)>& color, std::string name) {
  cells = std::clamp(cells, 1, 512);
  auto m = std::make_shared<Mesh>(std::move(name));
  m->positions.reserve(static_cast<std::size_t>((cells + 1) * (cells + 1)));
  for (int j = 0; j <= cells; ++j)
    for (int i = 0; i <= cells; ++i) {
      const float x = (static_cast<float>(i) / cells - 0.5f) * width, z = (static_cast<float>(j) / cells - 0.5f) * depth;
      m->positions.push_back({x, height ? height(x, z) : 0.0f, z});
      m->uvs.push_back({x + width / 2, z + depth / 2});
    }
  const auto at = [&](int i, int j) { return static_cast<std::uint32_t>(j * (cells + 1) + i); };
  for (int j = 0; j < cells; ++j)
    for (int i = 0; i < cells; ++i) {
      // Counter-clockwise seen from above (+Y): (i, j) -> (i, j + 1) -> (i + 1, j + 1).
      m->indices.insert(m->indices.end(), {at(i, j), at(i, j + 1), at(i + 1, j + 1), at(i, j), at(i + 1, j + 1), at(i + 1, j)});
    }
  m->recalculateNormals();
  if (color) {
    m->colors.reserve(m->positions.size());
    for (std::size_t v = 0; v < m->positions.size(); ++v) m->colors.push_back(color(m->positions[v], m->normals[v]));
  }
  m->markChanged();
  return m;
}

namespace {

// A height field sampled at the corners of its cells (i, j in 0..cells along X and Z).
struct Field {
  float width, depth;
  int cells;
  std::function<float(float, float)> height;
  std::function<Color(vec3, vec3)> color;

  vec2 ground(int i, int j) const {
    return {(static_cast<float>(i) / static_cast<float>(cells) - 0.5f) * width, (static_cast<float>(j) / static_cast<float>(cells) - 0.5f) * depth};
  }
  float heightAt(int i, int j) const {
    const vec2 g = ground(i, j);
    return height ? height(g.x, g.y) : 0.0f;
  }
  // The normal from the slopes between the neighbouring corners.
  vec3 normalAt(int i, int j) const {
    const float dx = width / static_cast<float>(cells), dz = depth / static_cast<float>(cells);
    const float sx = (heightAt(i + 1, j) - heightAt(i - 1, j)) / (2 * dx), sz = (heightAt(i, j + 1) - heightAt(i, j - 1)) / (2 * dz);
    return glm::normalize(vec3(-sx, 1, -sz));
  }
  Color colorAt(int i, int j) const {
    const vec2 g = ground(i, j);
    return color ? color(vec3(g.x, heightAt(i, j), g.y), normalAt(i, j)) : Color::white();
  }

  // The piece of n x n cells from corner (i0, j0): inside it, cells of `step` x `step`; along
  // its border every corner of the full grid, each border cell a fan about its centre.
  std::shared_ptr<Mesh> piece(int i0, int j0, int n, int step, const std::string& name) const {
    Builder b;
    b.coloured = static_cast<bool>(color);
    std::unordered_map<long long, std::uint32_t> made;
    const auto vertex = [&](int i, int j) {
      const long long key = static_cast<long long>(i) * (cells + 1) + j;
      if (const auto it = made.find(key); it != made.end()) return it->second;
      const vec2 g = ground(i, j);
      const std::uint32_t v = b.vertex({g.x, heightAt(i, j), g.y}, normalAt(i, j), {g.x + width / 2, g.y + depth / 2}, colorAt(i, j));
      made.emplace(key, v);
      return v;
    };
    const vec3 up(0, 1, 0);
    const int coarse = n / step;
    for (int J = 0; J < coarse; ++J)
      for (int I = 0; I < coarse; ++I) {
        const int i = i0 + I * step, j = j0 + J * step;
        const bool low = J == 0, high = J == coarse - 1, left = I == 0, right = I == coarse - 1;
        if (step == 1 || !(low || high || left || right)) {
          const std::uint32_t a = vertex(i, j), c = vertex(i, j + step), d = vertex(i + step, j + step), e = vertex(i + step, j);
          b.tri(a, c, d, up);
          b.tri(a, d, e, up);
          continue;
        }
        // Round the cell: along a border side every fine corner, elsewhere the cell's own corners.
        std::vector<std::uint32_t> ring;
        const auto side = [&](int fi, int fj, int di, int dj, bool fine) {
          for (int k = 0; k < step; k += fine ? 1 : step) ring.push_back(vertex(fi + di * k, fj + dj * k));
        };
        side(i, j, 1, 0, low);
        side(i + step, j, 0, 1, right);
        side(i + step, j + step, -1, 0, high);
        side(i, j + step, 0, -1, left);
        const std::uint32_t centre = vertex(i + step / 2, j + step / 2);
        for (std::size_t k = 0; k < ring.size(); ++k) b.tri(centre, ring[k], ring[(k + 1) % ring.size()], up);
      }
    return b.finish(name);
  }

  // How far a piece drawn with cells of `step` strays from the full one: the largest gap
  // between a corner's height and the coarse cell's (bilinear) height there, and a colour
  // change of 0.1 counted as one unit.
  float strayOf(int i0, int j0, int n, int step) const {
    float worst = 0;
    for (int j = j0; j <= j0 + n; ++j)
      for (int i = i0; i <= i0 + n; ++i) {
        const int ci = std::min(i0 + (i - i0) / step * step, i0 + n - step), cj = std::min(j0 + (j - j0) / step * step, j0 + n - step);
        const float u = static_cast<float>(i - ci) / static_cast<float>(step), v = static_cast<float>(j - cj) / static_cast<float>(step);
        const auto blend = [&](auto at) {
          return at(ci, cj) * (1 - u) * (1 - v) + at(ci + step, cj) * u * (1 - v) + at(ci, cj + step) * (1 - u) * v +
                 at(ci + step, cj + step) * u * v;
        };
        worst = std::max(worst, std::abs(heightAt(i, j) - blend([&](int a, int c) { return heightAt(a, c); })));
        if (color) {
          const Color c = colorAt(i, j);
          const vec3 here(c.r, c.g, c.b);
          const vec3 coarse = blend([&](int a, int k) {
            const Color q = colorAt(a, k);
            return vec3(q.r, q.g, q.b);
          });
          const vec3 d = glm::abs(here - coarse);
          worst = std::max(worst, std::max({d.x, d.y, d.z}) * 10);
        }
      }
    return worst * 1.25f;
  }
};

}  // namespace

std::vector<std::shared_ptr<Mesh>> Mesh::gridPieces(float width, float depth, int cells, int pieces,
                                                    const std::function<float(float, float)>& height,
                                                    const std::function<Color(vec3, vec3)>& color, std::string name) {
  pieces = std::clamp(pieces, 1, 32);
  const int unit = 4 * pieces;
  cells = std::clamp((cells + unit - 1) / unit * unit, unit, 512);
  const auto field = std::make_shared<const Field>(Field{width, depth, cells, height, color});
  const int n = cells / pieces;
  std::vector<std::shared_ptr<Mesh>> out;
  for (int p = 0; p < pieces * pieces; ++p) {
    const int i0 = p % pieces * n, j0 = p / pieces * n;
    auto m = field->piece(i0, j0, n, 1, name);
    m->setLodRecipe([field, i0, j0, n, name] {
      std::vector<Lod> lods;
      for (int step : {2, 4}) lods.push_back({field->piece(i0, j0, n, step, name), field->strayOf(i0, j0, n, step)});
      // A stand-in no coarser in effect than the one before it is dropped.
      if (lods[1].error <= lods[0].error) lods.erase(lods.begin());
      return lods;
    });
    out.push_back(std::move(m));
  }
  return out;
}

std::shared_ptr<Mesh> Mesh::noiseGrid(float width, float depth, int cells, float amplitude, float featureSize,
                                      std::uint32_t seed, std::string name) {
  const float scale = 1.0f / std::max(featureSize, 1e-3f);
  return grid(
      width, depth, cells, [=](float x, float z) { return amplitude * fractalNoise(vec2(x, z) * scale, 4, seed); }, {},
      std::move(name));
}

// [SECTION] Merging

namespace {

float largestScale(const glm::mat4& m) {
  return std::max({glm::length(vec3(m[0])), glm::length(vec3(m[1])), glm::length(vec3(m[2]))});
}

std::shared_ptr<Mesh> mergeParts(std::span<const Mesh::Part> parts, std::string name);

// Stand-ins of a merged mesh: at each error some part's stand-in allows, every part takes its
// coarsest stand-in within that error (scaled by the part's placement); a level is kept when
// it saves a fifth of the triangles of the one before.
std::vector<Mesh::Lod> mergedLods(const std::vector<Mesh::Part>& parts, const std::string& name) {
  std::vector<float> errors;
  for (const Mesh::Part& p : parts)
    if (p.mesh)
      for (const Mesh::Lod& l : p.mesh->lods()) errors.push_back(l.error * largestScale(p.transform));
  std::sort(errors.begin(), errors.end());
  errors.erase(std::unique(errors.begin(), errors.end()), errors.end());
  std::vector<Mesh::Lod> out;
  std::size_t triangles = 0;
  for (const Mesh::Part& p : parts) triangles += p.mesh ? p.mesh->triangleCount() : 0;
  std::vector<Mesh::Part> coarse;
  for (float error : errors) {
    coarse.clear();
    std::size_t count = 0;
    for (const Mesh::Part& p : parts) {
      if (!p.mesh) continue;
      const Mesh& m = p.mesh->detailFor(error / largestScale(p.transform));
      coarse.push_back({m.shared_from_this(), p.transform, p.color});
      count += m.triangleCount();
    }
    if (static_cast<float>(count) > 0.8f * static_cast<float>(triangles)) continue;
    out.push_back({mergeParts(coarse, name), error});
    triangles = count;
  }
  return out;
}

}  // namespace

std::shared_ptr<Mesh> Mesh::merge(std::span<const Part> parts, std::string name) {
  auto out = mergeParts(parts, name);
  if (std::any_of(parts.begin(), parts.end(), [](const Part& p) { return p.mesh && p.mesh->hasLods(); }))
    out->setLodRecipe([parts = std::vector<Part>(parts.begin(), parts.end()), name] { return mergedLods(parts, name); });
  return out;
}

namespace {

std::shared_ptr<Mesh> mergeParts(std::span<const Mesh::Part> parts, std::string name) {
  auto out = std::make_shared<Mesh>(std::move(name));
  bool coloured = false;
  std::size_t vertices = 0, indices = 0;
  for (const Mesh::Part& p : parts) {
    if (!p.mesh) continue;
    const Mesh& src = p.mesh->data();
    coloured = coloured || !src.colors.empty() || p.color != Color::white();
    vertices += src.vertexCount();
    indices += src.indices.size();
  }
  out->positions.reserve(vertices);
  out->normals.reserve(vertices);
  out->uvs.reserve(vertices);
  out->indices.reserve(indices);
  if (coloured) out->colors.reserve(vertices);
  for (const Mesh::Part& p : parts) {
    if (!p.mesh) continue;
    const Mesh& src = *p.mesh;
    const auto base = static_cast<std::uint32_t>(out->positions.size());
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(p.transform)));
    for (std::size_t v = 0; v < src.vertexCount(); ++v) {
      out->positions.push_back(vec3(p.transform * vec4(src.positions[v], 1.0f)));
      const vec3 n = normalMatrix * (v < src.normals.size() ? src.normals[v] : vec3(0, 1, 0));
      out->normals.push_back(glm::length(n) > 0 ? glm::normalize(n) : vec3(0, 1, 0));
      out->uvs.push_back(v < src.uvs.size() ? src.uvs[v] : vec2(0.0f));
      if (coloured) {
        const Color c = v < src.colors.size() ? src.colors[v] : Color::white();
        out->colors.push_back({c.r * p.color.r, c.g * p.color.g, c.b * p.color.b, c.a * p.color.a});
      }
    }
    // A mirroring matrix turns the winding inside out: swap two corners of every triangle back.
    const bool mirrored = glm::determinant(glm::mat3(p.transform)) < 0;
    for (std::size_t t = 0; t + 2 < src.indices.size(); t += 3) {
      const std::uint32_t a = src.indices[t], b = src.indices[t + 1], c = src.indices[t + 2];
      if (mirrored)
        out->indices.insert(out->indices.end(), {base + a, base + c, base + b});
      else
        out->indices.insert(out->indices.end(), {base + a, base + b, base + c});
    }
  }
  out->markChanged();
  return out;
}

}  // namespace

}  // namespace engine
