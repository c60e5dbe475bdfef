/*
 * Walks the loaded scenes and builds a JSON snapshot of them. dumpScenes collects each scene's
 * root objects, and dumpObject descends from there through the transforms' children, so the
 * nesting of the JSON mirrors the hierarchy.
 */
#include "app/SceneDump.h"

#include "engine/core/Engine.h"

namespace app {
namespace {

nlohmann::json vec(engine::vec3 v) { return nlohmann::json::array({v.x, v.y, v.z}); }

nlohmann::json dumpObject(engine::GameObject& go) {
  nlohmann::json o;
  o["name"] = go.name();
  o["tag"] = go.tag();
  o["layer"] = go.layer();
  o["active"] = go.activeSelf();
  o["position"] = vec(go.transform().position());
  o["rotation"] = vec(go.transform().eulerAngles());
  // Written only when it differs from (1, 1, 1); a reader should take a missing scale as 1.
  if (go.transform().localScale() != engine::vec3(1)) o["scale"] = vec(go.transform().localScale());
  nlohmann::json components = nlohmann::json::array();
  for (const auto& c : go.components()) {
    if (c->destroyed()) continue;
    nlohmann::json j;
    j["type"] = c->typeName();
    j["enabled"] = c->enabled();
    // Called after the common fields are set, so the component adds its own details to the same
    // JSON object.
    c->describe(j);
    components.push_back(std::move(j));
  }
  o["components"] = std::move(components);
  nlohmann::json children = nlohmann::json::array();
  for (engine::Transform* t : go.transform().children()) children.push_back(dumpObject(t->gameObject()));
  if (!children.empty()) o["children"] = std::move(children);
  return o;
}

}  // namespace

nlohmann::json dumpScenes() {
  nlohmann::json out = nlohmann::json::array();
  auto& scenes = engine::Scenes();
  for (engine::Scene* s : scenes.loaded()) {
    nlohmann::json j;
    j["scene"] = s->name();
    j["buildIndex"] = s->buildIndex();
    j["active"] = s == scenes.active();
    nlohmann::json roots = nlohmann::json::array();
    for (engine::GameObject* go : s->roots()) roots.push_back(dumpObject(*go));
    // A scene with a build index is kept even when empty, with an empty objects array.
    if (roots.empty() && s->buildIndex() < 0) continue;  // no surviving objects: leave it out
    j["objects"] = std::move(roots);
    out.push_back(std::move(j));
  }
  return out;
}

}  // namespace app
