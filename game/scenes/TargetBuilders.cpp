#include "game/scenes/TargetBuilders.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "game/scenes/TargetKit.h"
#include "game/shooting/BreakableObject.h"
#include "game/shooting/ForArcheryTarget.h"
#include "game/shooting/Hit_Normal.h"
#include "game/shooting/RightLeftAnim.h"

namespace {

using engine::GameObject;
using engine::vec3;

// A piece of wood: the kit's unit box, sized by its scale. A solid one stops a missed shot
// (standing wood: stands, rails and posts); a moving tray is not solid.
GameObject* plank(GameObject& parent, const std::string& name, vec3 size, vec3 at, vec3 euler = vec3(0),
                  bool solid = true) {
  const TargetKit& kit = TargetKit::shared();
  GameObject* go = GameObject::create(name, &parent.transform());
  go->transform().setLocalPosition(at);
  go->transform().setLocalEulerAngles(euler);
  go->transform().setLocalScale(size);
  go->addComponent<engine::MeshRenderer>(kit.plank, kit.wood);
  if (solid) go->addComponent<engine::BoxCollider>();
  return go;
}

// A patrolling bottle's ride: a tray sliding on a rail between two posts. The tray patrols
// (RightLeftAnim: 4 s right, 6 s left, each cycle ending 2 x speed further left); the carrier
// it sits in drifts right by the same 2 x speed every 10 s (RightLeftAnim going straight on,
// turned to face along the rail), so the bottle paces between the rail's ends, from the left
// end 4.8 x speed to the right and back. Returns the tray.
GameObject* patrolTray(GameObject& root, const TargetData& t) {
  const float speed = t.move->speed;
  const float span = 4.8f * speed;
  const vec3 p = t.position;
  // The rail under the tray, its posts down to the ground.
  const float railLength = span + 0.6f;
  const vec3 railCentre(p.x + span * 0.5f, p.y - 0.06f, p.z);
  plank(root, t.name + "Rail", vec3(railLength, 0.06f, 0.1f), railCentre);
  if (p.y > 0.2f)
    for (float end : {-0.5f, 0.5f})
      plank(root, t.name + "Post", vec3(0.08f, p.y - 0.09f, 0.08f),
            vec3(railCentre.x + end * (railLength - 0.1f), (p.y - 0.09f) * 0.5f, p.z));

  GameObject* carrier = GameObject::create(t.name + "Carrier", &root.transform());
  carrier->transform().setLocalPosition(p);
  carrier->transform().setLocalEulerAngles(vec3(0, 90, 0));  // its z along the rail
  auto* drift = carrier->addComponent<RightLeftAnim>();
  drift->move = 2;
  drift->speed = 0.2f * speed;

  GameObject* tray = GameObject::create(t.name + "Tray", &carrier->transform());
  tray->transform().setLocalEulerAngles(vec3(0, -90, 0));  // its x along the rail again
  plank(*tray, "Board", vec3(0.3f, 0.03f, 0.22f), vec3(0, -0.015f, 0), vec3(0), false);
  tray->addComponent<RightLeftAnim>()->speed = speed;
  return tray;
}

}  // namespace

GameObject* buildBottle(GameObject& root, const TargetData& t) {
  const TargetKit& kit = TargetKit::shared();
  const TargetKit::Bottle& look = kit.bottle(t.glass);
  GameObject* holder = &root;
  vec3 at = t.position;
  if (t.move && t.move->type == "patrol") {
    holder = patrolTray(root, t);
    at = vec3(0);
  } else if (t.move) {
    engine::logWarning("Level layout: bottle " + t.name + " has an unknown move \"" + t.move->type +
                       "\"; it stands still");
  }
  GameObject* go = GameObject::create(t.name, &holder->transform());
  go->setTag("BreakableGlass");
  go->transform().setLocalPosition(at);
  go->transform().setLocalEulerAngles(vec3(0, static_cast<float>(t.name.size() * 37 % 360), 0));
  go->addComponent<engine::MeshRenderer>(look.mesh, look.glass);
  auto* box = go->addComponent<engine::BoxCollider>();
  box->setSize(vec3(2 * TargetKit::kBottleRadius + 0.01f, TargetKit::kBottleHeight, 2 * TargetKit::kBottleRadius + 0.01f));
  box->setCenter(vec3(0, TargetKit::kBottleHeight * 0.5f, 0));
  go->addComponent<Hit_Normal>();
  auto* bottle = go->addComponent<BreakableObject>();
  bottle->Replacements.push_back(look.shattered);
  return go;
}

GameObject* buildArcheryTarget(GameObject& root, const TargetData& t) {
  const TargetKit& kit = TargetKit::shared();
  const float r = TargetKit::kFaceRadius;
  // The stand: two legs in front leaning back, one behind, and a rest the face sits on.
  GameObject* stand = GameObject::create(t.name + "Stand", &root.transform());
  stand->transform().setLocalPosition(vec3(t.position.x, 0, t.position.z));
  const float top = t.position.y;
  const float legLength = top / std::cos(glm::radians(12.0f)) + 0.5f;
  for (float side : {-1.0f, 1.0f})
    plank(*stand, "Leg", vec3(0.18f, legLength, 0.14f), vec3(side * r * 0.62f, legLength * 0.5f - 0.1f, 0.45f),
          vec3(-12, 0, -side * 6));
  plank(*stand, "BackLeg", vec3(0.16f, legLength, 0.14f), vec3(0, legLength * 0.5f - 0.1f, 1.3f), vec3(22, 0, 0));
  plank(*stand, "Rest", vec3(r * 1.7f, 0.16f, 0.3f), vec3(0, top - r * 0.92f, 0.28f));

  GameObject* go = GameObject::create(t.name, &root.transform());
  go->transform().setLocalPosition(t.position);
  go->addComponent<engine::MeshRenderer>(kit.archeryFace, kit.archeryMaterial);
  GameObject* edge = GameObject::create("archeryTargetEdge", &go->transform());
  // The bullet scores through the face's body; kinematic, it stands until it falls.
  auto* box = go->addComponent<engine::BoxCollider>();
  box->setSize(vec3(2 * r, 2 * r, TargetKit::kFaceThickness));
  box->setCenter(vec3(0, 0, TargetKit::kFaceThickness * 0.5f));
  auto* body = go->addComponent<engine::Rigidbody>();
  body->setMass(20);
  body->setKinematic(true);
  auto* target = go->addComponent<ForArcheryTarget>();
  target->archeryTargetEdge = edge;
  target->rb = body;
  if (t.totalHitsToFall > 0) target->totalHitsToFall = t.totalHitsToFall;
  return go;
}
