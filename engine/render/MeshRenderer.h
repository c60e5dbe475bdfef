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
  /// The object's local-to-world matrix (kept from frame to frame while neither the object
  /// nor a parent moves).
  const glm::mat4& worldMatrix() const;
  std::string typeName() const override { return "MeshRenderer"; }
  void describe(nlohmann::json& out) const override;

 private:
  // The world pose and bounds as they were at the change clock's `reading`.
  struct Pose {
    std::uint64_t reading = 0;
    std::weak_ptr<const Mesh> mesh;  // held, so no other mesh can take its place unnoticed
    std::uint64_t meshVersion = 0;
    glm::mat4 model{1.0f};
    Bounds bounds;
  };
  const Pose& pose() const;
  mutable Pose pose_;

  // What the merges of still meshes (StaticBatches) note about this renderer.
  friend class StaticBatches;
  struct MergeNote {
    std::uint64_t poseReading = 0;  // the pose's reading when last looked at
    std::uint64_t stillSince = 0;   // the frame from which the pose has kept that reading
    std::uint64_t patience = 0;     // frames it must keep still before it joins a merge
    int group = -1;                 // the merge it is part of, with that merge's generation
    std::uint32_t generation = 0;
  };
  mutable MergeNote merge_;
};

}  // namespace engine
