#pragma once
// The face-by-face mesh builder the factories share (Mesh.cpp, MeshShapes.cpp); not for game code.

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/render/Mesh.h"

namespace engine::detail {

// How far a point strays from the segment a..b.
inline float offSegment(vec2 p, vec2 a, vec2 b) {
  const vec2 d = b - a;
  const float len2 = glm::dot(d, d);
  const float t = len2 > 0 ? std::clamp(glm::dot(p - a, d) / len2, 0.0f, 1.0f) : 0.0f;
  return glm::length(p - (a + d * t));
}

// Builds meshes face by face; triangles are turned to face the normal they are given.
struct Builder {
  std::vector<vec3> p, n;
  std::vector<vec2> uv;
  std::vector<Color> c;
  std::vector<std::uint32_t> idx;
  bool coloured = false;

  std::uint32_t vertex(vec3 pos, vec3 normal, vec2 t, Color col = Color::white()) {
    p.push_back(pos);
    n.push_back(normal);
    uv.push_back(t);
    c.push_back(col);
    return static_cast<std::uint32_t>(p.size() - 1);
  }
  // A triangle whose winding agrees with `facing` (counter-clockwise seen from that side).
  void tri(std::uint32_t a, std::uint32_t b, std::uint32_t d, vec3 facing) {
    const vec3 g = glm::cross(p[b] - p[a], p[d] - p[a]);
    if (glm::dot(g, facing) < 0) std::swap(b, d);
    idx.insert(idx.end(), {a, b, d});
  }
  void quad(std::uint32_t a, std::uint32_t b, std::uint32_t d, std::uint32_t e, vec3 facing) {
    tri(a, b, d, facing);
    tri(a, d, e, facing);
  }
  std::shared_ptr<Mesh> finish(std::string name) {
    auto m = std::make_shared<Mesh>(std::move(name));
    m->positions = std::move(p);
    m->normals = std::move(n);
    m->uvs = std::move(uv);
    if (coloured) m->colors = std::move(c);
    m->indices = std::move(idx);
    m->markChanged();
    return m;
  }
};

}  // namespace engine::detail
