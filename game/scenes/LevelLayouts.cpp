#include "game/scenes/LevelLayouts.h"

#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/gameplay/ObjectiveHandler.h"
#include "game/scenes/PlaceholderArchery.h"
#include "game/scenes/PlaceholderBystander.h"
#include "game/scenes/PlaceholderMover.h"
#include "game/scenes/PlaceholderTarget.h"
#include "game/scenes/SceneWidgets.h"
#include "game/shooting/Hit_Normal.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::vec3;

constexpr float kBottleHeight = 0.34f;
constexpr float kBottleRadius = 0.05f;

Color glassColor(const std::string& glass) {
  if (glass == "brown") return {0.45f, 0.24f, 0.08f, 0.7f};
  if (glass == "clear") return {0.85f, 0.92f, 0.95f, 0.45f};
  return {0.16f, 0.55f, 0.22f, 0.65f};
}

void addMover(GameObject& go, const std::optional<MoveData>& move) {
  if (!move) return;
  auto* m = go.addComponent<PlaceholderMover>();
  m->mode = move->type == "circle" ? PlaceholderMover::Mode::Circle : PlaceholderMover::Mode::Patrol;
  m->axis = move->axis;
  m->distance = move->distance;
  m->speed = move->speed;
  m->radius = move->radius;
}

// Glass shards flying out of a broken target: spinning triangles in the glass's colour.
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

// What lets a bullet break a target: a collider on the target's own object, the bottle hit
// handler (it calls the target's ApplyDamage), a source for the break sound and the shards.
void makeBreakable(GameObject& go, PlaceholderTarget::Kind kind, vec3 colliderSize, vec3 colliderCentre,
                   engine::ParticleSystem* burst) {
  auto* box = go.addComponent<engine::BoxCollider>();
  box->setSize(colliderSize);
  box->setCenter(colliderCentre);
  go.addComponent<Hit_Normal>();
  auto* source = go.addComponent<engine::AudioSource>();
  source->volume = 0.9f;
  auto* target = go.addComponent<PlaceholderTarget>();
  target->kind = kind;
  target->breakParticles = burst;
  target->breakSound = engine::AudioClip::glassBreak(static_cast<std::uint32_t>(go.name().size() * 7919u + 1),
                                                     "glass_break");
}

GameObject* bottle(GameObject& root, const TargetData& t) {
  GameObject* go = GameObject::create(t.name, &root.transform());
  go->setTag("BreakableGlass");
  go->transform().setLocalPosition(t.position);
  const Color glass = glassColor(t.glass);
  auto mat = engine::Material::makeGlass(glass, "Glass_" + t.glass);
  mat->specular = 0.8f;
  go->addComponent<engine::MeshRenderer>(engine::Mesh::bottle(kBottleHeight, kBottleRadius), mat);
  makeBreakable(*go, PlaceholderTarget::Kind::Bottle, vec3(2 * kBottleRadius + 0.01f, kBottleHeight, 2 * kBottleRadius + 0.01f),
                vec3(0, kBottleHeight * 0.5f, 0), shards(*go, vec3(0, kBottleHeight * 0.45f, 0), glass, 60, 3.5f));
  return go;
}

GameObject* archeryFace(GameObject& root, const TargetData& t) {
  GameObject* go = GameObject::create(t.name, &root.transform());
  go->transform().setLocalPosition(t.position);
  go->addComponent<engine::MeshRenderer>(engine::Mesh::ringTarget(2.8f, 0.15f),
                                         engine::Material::makeLit(Color::white(), "ArcheryFace"));
  GameObject* edge = GameObject::create("archeryTargetEdge", &go->transform());
  edge->transform().setLocalPosition(vec3(0));
  // The bullet scores a face only through a body; a kinematic one stays where it stands.
  auto* box = go->addComponent<engine::BoxCollider>();
  box->setSize(vec3(5.6f, 5.6f, 0.15f));
  box->setCenter(vec3(0, 0, 0.075f));
  auto* body = go->addComponent<engine::Rigidbody>();
  body->setKinematic(true);
  body->setUseGravity(false);
  go->addComponent<PlaceholderArchery>();
  return go;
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
  makeBreakable(*go, PlaceholderTarget::Kind::Aircraft, vec3(8, 1.2f, 6), vec3(0, 0.1f, 0),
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
                                       engine::Ref<PlaceholderBystander> bystander) {
  const LevelEntry data = level;
  const std::vector<ObjectiveData> links = objectives ? *objectives : std::vector<ObjectiveData>{};
  const int index = level.level - 1;
  auto t = engine::Template::make("Level_" + std::to_string(level.level), [data, links, index, handler,
                                                                           bystander](GameObject& root) {
    for (std::size_t i = 0; i < data.props.size(); ++i) prop(root, data.props[i], static_cast<int>(i) + 1);
    std::vector<std::pair<std::string, GameObject*>> made;
    for (const TargetData& t : data.targets) {
      GameObject* go = t.kind == "archery" ? archeryFace(root, t) : t.kind == "aircraft" ? aircraft(root, t) : bottle(root, t);
      addMover(*go, t.move);
      made.emplace_back(t.name, go);
    }
    for (const CreatureData& c : data.creatures) creature(root, c);
    if (data.bystander) {
      GameObject* a = GameObject::create("path01", &root.transform());
      a->setTag("path01");
      a->transform().setLocalPosition(data.bystander->from);
      GameObject* b = GameObject::create("path02", &root.transform());
      b->setTag("path02");
      b->transform().setLocalPosition(data.bystander->to);
      if (PlaceholderBystander* g = bystander.get()) {
        g->pathA = a;
        g->pathB = b;
      }
    }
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
