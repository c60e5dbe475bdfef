/*
 * Packs the data of one level into a template whose builder runs for each copy. The builder makes
 * the props first, then the targets, noting each target's name and object in a list, then the
 * enemy layout and the bystander. Last it uses that list to link the handler's objective entries
 * to the new objects, so linking must stay behind everything that makes targets.
 */
#include "game/scenes/LevelLayouts.h"

#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "game/gameplay/ObjectiveHandler.h"
#include "game/scenes/BystanderBuilder.h"
#include "game/scenes/EnemyLayouts.h"
#include "game/scenes/PropShade.h"
#include "game/scenes/SceneWidgets.h"
#include "game/scenes/TargetBuilders.h"
#include "game/shooting/GirlAnimations.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::vec3;

// Any shape other than "cylinder" becomes a box. A cylinder uses just the x and y of its size, as
// width and height.
void prop(GameObject& root, const PropData& p, int index) {
  const std::string name = "Prop" + std::to_string(index);
  GameObject* go = nullptr;
  if (p.shape == "cylinder") {
    go = widgets::cylinder(&root, name, p.size.x, p.size.y, p.position, p.color);
  } else {
    go = widgets::box(&root, name, p.size, p.position, p.color);
  }
  // A standing prop is solid, so a missed bullet strikes it (the targets on it keep their own colliders).
  widgets::solid(go);
  // The position is the prop's middle, so half the height leads to its top and 0.2 more to the
  // bulb. A prop 3 high at y 1.5 has its top at 3.0 and the bulb's centre at 3.2.
  if (p.lamp) {
    GameObject* bulb = widgets::sphere(&root, name + "Lamp", 0.35f, p.position + vec3(0, p.size.y * 0.5f + 0.2f, 0),
                                       Color{1, 0.85f, 0.5f, 1});
    bulb->getComponent<engine::MeshRenderer>()->ownMaterial().emission = Color{1, 0.8f, 0.45f, 1};
  }
}

}  // namespace

engine::TemplateRef makeLayoutTemplate(const LevelEntry& level, const std::vector<ObjectiveData>* objectives,
                                       engine::Ref<ObjectiveHandler> handler,
                                       engine::Ref<GirlAnimations> bystander) {
  // The builder runs later than this call, so it holds its own copies of the level and objective
  // data; references could outlive what they point to. Null objectives become an empty list, which
  // links nothing.
  const LevelEntry data = level;
  const std::vector<ObjectiveData> links = objectives ? *objectives : std::vector<ObjectiveData>{};
  const int index = level.level - 1;
  auto t = engine::Template::make("Level_" + std::to_string(level.level), [data, links, index, handler,
                                                                           bystander](GameObject& root) {
    for (std::size_t i = 0; i < data.props.size(); ++i) prop(root, data.props[i], static_cast<int>(i) + 1);
    shadeLayoutProps(root, data.level, data.props);
    std::vector<std::pair<std::string, GameObject*>> made;
    for (const TargetData& t : data.targets) {
      GameObject* go = nullptr;
      if (t.kind == "archery") {
        go = buildArcheryTarget(root, t);
      } else {
        if (t.kind != "bottle")
          engine::logWarning("Level " + std::to_string(data.level) + ": target " + t.name + " has an unknown kind \"" +
                             t.kind + "\"; it is made a bottle");
        go = buildBottle(root, t);
      }
      if (!go->getComponentInChildren<engine::Collider>())
        engine::logWarning("Level " + std::to_string(data.level) + ": target " + t.name +
                           " has no collider; no bullet can reach it");
      made.emplace_back(t.name, go);
    }
    // Creatures, vehicles (with the targets they carry) and the flight's aircraft.
    buildEnemyLayout(root, data.level, made);
    placeBystander(bystander.get(), root, data.bystander, data.level);
    // Point the level's objective entries at the objects this copy made, by name.
    ObjectiveHandler* h = handler.get();
    // Without a handler, or with a level index it has no entry for, the copy is still complete but
    // its objectives stay unlinked. This return leaves the builder, so steps added below it would
    // be skipped as well.
    if (!h || index < 0 || index >= static_cast<int>(h->AllObjectives.size())) return;
    Level& lv = h->AllObjectives[static_cast<std::size_t>(index)];
    // The handler's entries and the data are walked in parallel, as far as the shorter of the two
    // goes. The search does not stop at a match: if two targets share a name, the later one is
    // kept, and a name not found leaves the entry as it was. A further copy of the layout points
    // the entries at its own targets.
    for (std::size_t o = 0; o < lv.All.size() && o < links.size(); ++o)
      for (std::size_t a = 0; a < lv.All[o].AsociatedObjects.size() && a < links[o].AsociatedObjects.size(); ++a)
        for (const auto& [name, go] : made)
          if (name == links[o].AsociatedObjects[a].AObject) lv.All[o].AsociatedObjects[a].AObject = go;
  });
  // A level without a pose of its own leaves the template's default pose in place.
  if (level.pose) t->setPose(level.pose->position, engine::eulerToQuat(level.pose->rotation));
  return t;
}
