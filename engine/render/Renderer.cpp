#include "engine/render/Renderer.h"

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"

namespace engine {
namespace {

Bounds transformBounds(const Bounds& local, const glm::mat4& m) {
  const vec3 lo = local.min(), hi = local.max();
  Bounds out;
  bool first = true;
  for (int i = 0; i < 8; ++i) {
    const vec3 corner(i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z);
    const vec3 w = vec3(m * vec4(corner, 1));
    if (first) {
      out = {w, vec3(0.0f)};
      first = false;
    } else {
      out.encapsulate(w);
    }
  }
  return out;
}

nlohmann::json colorJson(Color c) { return nlohmann::json::array({c.r, c.g, c.b, c.a}); }

}  // namespace

Material& Renderer::ownMaterial() {
  if (!owned_ || material != owned_) {
    owned_ = material ? material->clone() : std::make_shared<Material>();
    material = owned_;
  }
  return *material;
}

void Renderer::onWake() { Engine::current().system<RenderSystem>().add(*this); }

Bounds MeshRenderer::worldBounds() const {
  if (!mesh) return {transform().position(), vec3(0.0f)};
  return transformBounds(mesh->bounds(), transform().localToWorld());
}

void MeshRenderer::describe(nlohmann::json& out) const {
  out["mesh"] = mesh ? mesh->name() : "";
  out["material"] = material ? material->name : "";
  if (material) out["color"] = colorJson(material->color);
}

std::vector<vec3> LineRenderer::worldPositions() const {
  if (useWorldSpace) return positions;
  std::vector<vec3> out;
  out.reserve(positions.size());
  const glm::mat4 m = transform().localToWorld();
  for (const vec3& p : positions) out.push_back(vec3(m * vec4(p, 1)));
  return out;
}

Bounds LineRenderer::worldBounds() const {
  const auto pts = worldPositions();
  if (pts.empty()) return {transform().position(), vec3(0.0f)};
  Bounds b{pts[0], vec3(0.0f)};
  for (const vec3& p : pts) b.encapsulate(p);
  b.extents += vec3(std::max(startWidth, endWidth) / 2);
  return b;
}

void LineRenderer::describe(nlohmann::json& out) const {
  out["positions"] = positions.size();
  out["startWidth"] = startWidth;
  out["endWidth"] = endWidth;
  out["startColor"] = colorJson(startColor);
}

}  // namespace engine
