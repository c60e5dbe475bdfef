/*
 * Gives renderers their private materials and their world-space matrices and bounds, and enters
 * each one in the render system when it wakes. A mesh renderer keeps its matrix and box in a
 * cached pose, refreshed when its transform or mesh changes; StaticBatches reads the same pose to
 * tell how long a mesh has kept still. A line renderer caches nothing and works out its points and
 * box on each call.
 */
#include "engine/render/Renderer.h"

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"

namespace engine {
namespace {

// The box around a transformed box: the centre moved, the half sizes through the absolute matrix.
Bounds transformBounds(const Bounds& local, const glm::mat4& m) {
  // Absolute values make each local axis push the box outwards: half sizes (1, 1, 1) turned 45
  // degrees about y give 0.707 + 0.707 = 1.414 along x and z.
  const glm::mat3 a(glm::abs(vec3(m[0])), glm::abs(vec3(m[1])), glm::abs(vec3(m[2])));
  return {vec3(m * vec4(local.center, 1)), a * local.extents};
}

nlohmann::json colorJson(Color c) { return nlohmann::json::array({c.r, c.g, c.b, c.a}); }

}  // namespace

Material& Renderer::ownMaterial() {
  // A material assigned after the first call no longer equals owned_, so it is cloned in turn and
  // the shared one stays unedited.
  if (!owned_ || material != owned_) {
    owned_ = material ? material->clone() : std::make_shared<Material>();
    material = owned_;
  }
  return *material;
}

void Renderer::onWake() { Engine::current().system<RenderSystem>().add(*this); }

const MeshRenderer::Pose& MeshRenderer::pose() const {
  const Mesh* m = mesh.get();
  const std::uint64_t version = m ? m->version() : 0;
  // Compares ownership, not addresses, so a new mesh placed where a freed one stood still counts
  // as a change.
  const bool sameMesh = !pose_.mesh.owner_before(mesh) && !mesh.owner_before(pose_.mesh);
  if (pose_.reading == 0 || transform().changedSince(pose_.reading) || !sameMesh || pose_.meshVersion != version) {
    pose_.reading = Transform::changeClock();
    pose_.mesh = mesh;
    pose_.meshVersion = version;
    pose_.model = transform().localToWorld();
    pose_.bounds = m ? transformBounds(m->bounds(), pose_.model) : Bounds{vec3(pose_.model[3]), vec3(0.0f)};
  }
  return pose_;
}

const glm::mat4& MeshRenderer::worldMatrix() const { return pose().model; }

Bounds MeshRenderer::worldBounds() const { return pose().bounds; }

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
  // Half the wider end is added on every side: widths 0.2 and 0.6 grow the box by 0.3.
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
