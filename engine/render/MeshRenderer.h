#pragma once
// Draws a mesh with a material at its object's transform.

#include "engine/render/Renderer.h"

namespace engine {

class MeshRenderer : public Renderer {
 public:
  MeshRenderer() = default;
  MeshRenderer(MeshRef m, MaterialRef mat) {
    mesh = std::move(m);
    material = std::move(mat);
  }

  MeshRef mesh;

  Bounds worldBounds() const override;
  std::string typeName() const override { return "MeshRenderer"; }
  void describe(nlohmann::json& out) const override;
};

}  // namespace engine
