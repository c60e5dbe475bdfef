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
#include "game/shooting/Movement.h"
#include "game/shooting/RightLeftAnim.h"

namespace {

using engine::GameObject;
using engine::vec3;

// A piece of wood: the kit's unit box, sized by its scale.
GameObject* plank(GameObject& parent, const std::string& name, vec3 size, vec3 at, vec3 euler = vec3(0)) {
  const TargetKit& kit = TargetKit::shared();
  GameObject* go = GameObject::create(name, &parent.transform());
  go->transform().setLocalPosition(at);
  go->transform().setLocalEulerAngles(euler);
  go->transform().setLocalScale(size);
  go->addComponent<engine::MeshRenderer>(kit.plank, kit.wood);
  return go;
}

}  // namespace

bool addTargetMover(GameObject& go, const MoveData& move) {
  if (move.type == "patrol") {
    auto* patrol = go.addComponent<RightLeftAnim>();
    patrol->speed = move.speed;
    return true;
  }
  if (move.type == "drift") {
    go.addComponent<Movement>()->movementVector = move.axis * move.speed;
    return true;
  }
  return false;
}

GameObject* buildBottle(GameObject& root, const TargetData& t) {
  const TargetKit& kit = TargetKit::shared();
  const TargetKit::Bottle& look = kit.bottle(t.glass);
  GameObject* holder = &root;
  vec3 at = t.position;
  if (t.move) {
    // A moving bottle rides a tray; the tray moves, the bottle stands on it.
    holder = GameObject::create(t.name + "Tray", &root.transform());
    holder->transform().setLocalPosition(t.position);
    plank(*holder, "Board", vec3(0.3f, 0.03f, 0.22f), vec3(0, -0.015f, 0));
    if (!addTargetMover(*holder, *t.move))
      engine::logWarning("Level layout: " + t.name + " has an unknown move \"" + t.move->type + "\"; it stands still");
    at = vec3(0);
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
