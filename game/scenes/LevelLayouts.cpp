#include "game/scenes/LevelLayouts.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/gameplay/ObjectiveHandler.h"
#include "game/scenes/BystanderBuilder.h"
#include "game/scenes/PlaceholderAircraft.h"
#include "game/scenes/PlaceholderMover.h"
#include "game/scenes/SceneWidgets.h"
#include "game/scenes/TargetBuilders.h"
#include "game/shooting/GirlAnimations.h"
#include "game/shooting/Hit_Normal.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::vec3;

void addMover(GameObject& go, const std::optional<MoveData>& move) {
  if (!move) return;
  auto* m = go.addComponent<PlaceholderMover>();
  m->mode = move->type == "circle" ? PlaceholderMover::Mode::Circle : PlaceholderMover::Mode::Patrol;
  m->axis = move->axis;
  m->distance = move->distance;
  m->speed = move->speed;
  m->radius = move->radius;
}

// Debris flying out of a broken aircraft: spinning triangles in its colour.
engine::ParticleSystem* shards(GameObject& target, vec3 at, Color color, int count, float speed) {
  GameObject* go = GameObject::create("Shards", &target.transform());
  go->transform().setLocalPosition(at);
  go->transform().setLocalEulerAngles(vec3(-90, 0, 0));  // the cone opens upwards
  auto* ps = go->addComponent<engine::ParticleSystem>();
  ps->look = engine::ParticleLook::Shard;
  ps->looping = false;
  ps->playOnStart = false;
  ps->emissionRate = static_cast<float>(count);
  ps->startLifetime = 1.4f;
  ps->startSpeed = speed;
  ps->startSize = 0.05f;
  ps->spreadAngle = 75;
  ps->gravity = 1;
  ps->variation = 0.5f;
  ps->startColor = Color{color.r, color.g, color.b, 0.95f};
  ps->endColor = Color{color.r, color.g, color.b, 0};
  return ps;
}

// What lets a bullet break an aircraft: a collider on its own object, the hit handler (it
// calls the aircraft's ApplyDamage), a source for the break sound and the debris.
void makeBreakable(GameObject& go, vec3 colliderSize, vec3 colliderCentre, engine::ParticleSystem* burst) {
  auto* box = go.addComponent<engine::BoxCollider>();
  box->setSize(colliderSize);
  box->setCenter(colliderCentre);
  go.addComponent<Hit_Normal>();
  auto* source = go.addComponent<engine::AudioSource>();
  source->volume = 0.9f;
  auto* target = go.addComponent<PlaceholderAircraft>();
  target->breakParticles = burst;
  target->breakSound = engine::AudioClip::noiseBurst(1.2f, 3, "aircraft_break");
}

GameObject* aircraft(GameObject& root, const TargetData& t) {
  GameObject* go = GameObject::create(t.name, &root.transform());
  go->setTag("Enemy");
  go->transform().setLocalPosition(t.position);
  const Color body{0.55f, 0.58f, 0.6f, 1};
  widgets::box(go, "Fuselage", vec3(0.9f, 0.9f, 6), vec3(0), body);
  widgets::box(go, "Wings", vec3(8, 0.15f, 1.6f), vec3(0, 0, 0.4f), Color{0.7f, 0.2f, 0.18f, 1});
  widgets::box(go, "Tail", vec3(2.6f, 0.12f, 0.9f), vec3(0, 0.2f, -2.6f), body);
  widgets::box(go, "Fin", vec3(0.12f, 1.2f, 0.9f), vec3(0, 0.7f, -2.6f), Color{0.7f, 0.2f, 0.18f, 1});
  makeBreakable(*go, vec3(8, 1.2f, 6), vec3(0, 0.1f, 0),
                shards(*go, vec3(0), Color{0.6f, 0.6f, 0.62f, 1}, 90, 8));
  return go;
}

GameObject* creature(GameObject& root, const CreatureData& c) {
  GameObject* go = GameObject::create(c.name, &root.transform());
  go->transform().setLocalPosition(c.position);
  const Color fur{0.5f, 0.33f, 0.18f, 1};
  widgets::box(go, "Body", vec3(0.5f, 0.55f, 1.3f), vec3(0, 0.95f, 0), fur);
  widgets::box(go, "Neck", vec3(0.22f, 0.6f, 0.25f), vec3(0, 1.35f, 0.6f), fur);
  widgets::box(go, "Head", vec3(0.25f, 0.25f, 0.45f), vec3(0, 1.7f, 0.75f), fur);
  for (float x : {-0.18f, 0.18f})
    for (float z : {-0.5f, 0.5f}) widgets::box(go, "Leg", vec3(0.1f, 0.7f, 0.1f), vec3(x, 0.35f, z), fur);
  addMover(*go, c.move);
  return go;
}

void prop(GameObject& root, const PropData& p, int index) {
  const std::string name = (p.move ? "Vehicle" : "Prop") + std::to_string(index);
  GameObject* go = nullptr;
  if (p.shape == "cylinder") {
    go = widgets::cylinder(&root, name, p.size.x, p.size.y, p.position, p.color);
  } else {
    go = widgets::box(&root, name, p.size, p.position, p.color);
  }
  // A standing prop is solid, so a missed bullet strikes it (the targets on it keep their own
  // colliders). A vehicle is not: it drives across the line of fire to the targets behind it.
  if (!p.move) widgets::solid(go);
  if (p.lamp) {
    GameObject* bulb = widgets::sphere(&root, name + "Lamp", 0.35f, p.position + vec3(0, p.size.y * 0.5f + 0.2f, 0),
                                       Color{1, 0.85f, 0.5f, 1});
    bulb->getComponent<engine::MeshRenderer>()->ownMaterial().emission = Color{1, 0.8f, 0.45f, 1};
  }
  if (p.move && go) {
    // A vehicle: a cab in front, and it drives its route.
    widgets::box(go, "Cab", vec3(1.6f, 1.4f, p.size.z * 0.95f), vec3(p.size.x * 0.5f + 0.8f, 0.2f, 0),
                 Color{0.85f, 0.85f, 0.8f, 1});
    addMover(*go, p.move);
  }
}

}  // namespace

engine::TemplateRef makeLayoutTemplate(const LevelEntry& level, const std::vector<ObjectiveData>* objectives,
                                       engine::Ref<ObjectiveHandler> handler,
                                       engine::Ref<GirlAnimations> bystander) {
  const LevelEntry data = level;
  const std::vector<ObjectiveData> links = objectives ? *objectives : std::vector<ObjectiveData>{};
  const int index = level.level - 1;
  auto t = engine::Template::make("Level_" + std::to_string(level.level), [data, links, index, handler,
                                                                           bystander](GameObject& root) {
    for (std::size_t i = 0; i < data.props.size(); ++i) prop(root, data.props[i], static_cast<int>(i) + 1);
    std::vector<std::pair<std::string, GameObject*>> made;
    for (const TargetData& t : data.targets) {
      GameObject* go = nullptr;
      if (t.kind == "archery") {
        go = buildArcheryTarget(root, t);
      } else if (t.kind == "aircraft") {
        go = aircraft(root, t);
        addMover(*go, t.move);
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
    for (const CreatureData& c : data.creatures) creature(root, c);
    placeBystander(bystander.get(), root, data.bystander, data.level);
    // Point the level's objective entries at the objects this copy made, by name.
    ObjectiveHandler* h = handler.get();
    if (!h || index < 0 || index >= static_cast<int>(h->AllObjectives.size())) return;
    Level& lv = h->AllObjectives[static_cast<std::size_t>(index)];
    for (std::size_t o = 0; o < lv.All.size() && o < links.size(); ++o)
      for (std::size_t a = 0; a < lv.All[o].AsociatedObjects.size() && a < links[o].AsociatedObjects.size(); ++a)
        for (const auto& [name, go] : made)
          if (name == links[o].AsociatedObjects[a].AObject) lv.All[o].AsociatedObjects[a].AObject = go;
  });
  if (level.pose) t->setPose(level.pose->position, engine::eulerToQuat(level.pose->rotation));
  return t;
}
