#include "game/scenes/PropShade.h"

#include <string>

#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Occlusion.h"

void shadeLayoutProps(engine::GameObject& layout, int level, const std::vector<PropData>& props) {
  std::vector<engine::MeshRenderer*> shown(props.size(), nullptr);
  for (engine::Transform* child : layout.transform().children())
    for (std::size_t i = 0; i < props.size(); ++i)
      if (child->gameObject().name() == "Prop" + std::to_string(i + 1))
        shown[i] = child->gameObject().getComponent<engine::MeshRenderer>();
  for (std::size_t i = 0; i < shown.size(); ++i) {
    engine::MeshRenderer* r = shown[i];
    if (!r || !r->mesh) continue;
    // The first copy of the level bakes the mesh its prop was just given (its own, shared with
    // nothing) and keeps it; later copies take that one instead of theirs.
    r->mesh = engine::sharedMesh("layout_shade/" + std::to_string(level) + "/" + std::to_string(i), [&] {
      const glm::mat4 toProp = glm::inverse(r->transform().localMatrix());
      std::vector<engine::Occluder> others;
      for (std::size_t j = 0; j < shown.size(); ++j)
        if (j != i && shown[j] && shown[j]->mesh) others.push_back({shown[j]->mesh.get(), toProp * shown[j]->transform().localMatrix()});
      engine::OcclusionBake bake;
      bake.groundY = (toProp * glm::vec4(0, 0, 0, 1)).y;
      bake.reach = 1;
      bake.strength = 0.55f;
      engine::bakeOcclusion(*r->mesh, bake, others);
      return r->mesh;
    });
  }
}
