/*
 * DivideMesh reads the model's index list three at a time and builds an independent object from
 * each triangle. Vertices are copied with the scale baked in, and each piece takes the original's
 * position and rotation, so the pieces first appear where the model's triangles were. The method
 * is also registered by name in the method table.
 */
#include "game/shooting/ExplodeMesh.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"

const engine::MethodTable& ExplodeMesh::methods() const {
  static const auto table =
      engine::MethodTable::of<ExplodeMesh>("ExplodeMesh", [](auto& t) { t.call("DivideMesh", &ExplodeMesh::DivideMesh); });
  return table;
}

void ExplodeMesh::DivideMesh() {
  auto* renderer = getComponent<engine::MeshRenderer>();
  const engine::Mesh* mesh = renderer && renderer->mesh ? &renderer->mesh->data() : nullptr;
  if (!mesh) {
    engine::logWarning("ExplodeMesh: " + name() + " has no mesh to divide");
    return;
  }
  const engine::vec3 centre = transform().position();
  const engine::quat turn = transform().rotation();
  // The x scale is used for all three axes, so the pieces match the model only when it is scaled
  // evenly.
  const float scale = transform().localScale().x;
  const auto& idx = mesh->indices;
  // An incomplete group at the end is ignored: 7 indices give two triangles.
  for (std::size_t i = 0; i + 2 < idx.size(); i += 3) {
    std::vector<engine::vec3> positions, normals;
    std::vector<engine::vec2> uvs;
    for (std::size_t k = 0; k < 3; ++k) {
      const std::uint32_t v = idx[i + k];
      // An index beyond the vertex list ends the group early, and the size check below then skips
      // that triangle.
      if (v >= mesh->positions.size()) break;
      positions.push_back(mesh->positions[v] * scale);
      normals.push_back(v < mesh->normals.size() ? mesh->normals[v] : engine::vec3(0, 1, 0));
      uvs.push_back(v < mesh->uvs.size() ? mesh->uvs[v] : engine::vec2(0));
    }
    if (positions.size() < 3) continue;
    const std::string name = "Tri" + std::to_string(i / 3);
    // The second index triple is the first reversed, which makes the piece visible from behind.
    auto piece = engine::Mesh::fromTriangles(positions, {0, 1, 2, 2, 1, 0}, normals, uvs, {}, name);
    engine::GameObject* go = engine::GameObject::create(name);
    go->transform().setPosition(centre);
    go->transform().setRotation(turn);
    go->addComponent<engine::MeshRenderer>(piece, renderer->material);
    auto* box = go->addComponent<engine::BoxCollider>();
    box->setCenter(piece->bounds().center);
    // A triangle lying flat along an axis has no thickness there, so each side of the box is kept
    // to at least 0.01.
    box->setSize(glm::max(piece->bounds().size(), engine::vec3(0.01f)));
    auto* body = go->addComponent<engine::Rigidbody>();
    body->setUseGravity(false);
    body->addExplosionForce(kForce, centre, kRadius);
    body->addTorque(engine::vec3(0, 1, 0) * engine::Random::range(-10.0f, 10.0f));
  }
  // The original goes last, because the loop still reads its mesh and material.
  engine::destroy(&gameObject());
}
