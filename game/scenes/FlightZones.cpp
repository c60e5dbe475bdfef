#include "game/scenes/FlightZones.h"

#include <glm/geometric.hpp>

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"
#include "game/scenes/EnemyKit.h"
#include "game/shooting/successout.h"
#include "game/shooting/triggerattack.h"
#include "kits/aircombat/DamageManager.h"
#include "kits/aircombat/PlayerController.h"

namespace {

using engine::GameObject;
using engine::vec3;

/// Puts the gate out once it has been flown through.
class GateLight : public engine::Component {
 public:
  engine::Ref<successout> goal;
  void onUpdate() override {
    if (const successout* g = goal.get(); g && g->reached) gameObject().setActive(false);
  }
  std::string typeName() const override { return "GateLight"; }
};

/// The guns of a flak zone firing while it is shown: every Interval seconds a shell bursts
/// somewhere round the player's aircraft, a little ahead of it; one close enough hurts.
class FlakGuns : public engine::Component {
 public:
  engine::TemplateRef Burst;
  float Interval = 0.55f;
  /// Bursts land within this many units of the point ahead of the aircraft.
  float Scatter = 16;
  /// A burst this close damages the aircraft.
  float Reach = 10;
  int Damage = 4;

  void onUpdate() override {
    if (engine::Time::deltaTime() <= 0 || engine::Time::time() < next_) return;
    next_ = engine::Time::time() + Interval * engine::Random::range(0.7f, 1.3f);
    const auto* pilot = engine::findObjectOfType<kits::PlayerController>();
    if (!pilot) return;
    const engine::Transform& me = pilot->transform();
    const vec3 at = me.position() + me.forward() * 10.0f + engine::Random::insideUnitSphere() * Scatter;
    if (GameObject* fx = engine::instantiate(Burst, at, engine::quat(1, 0, 0, 0))) engine::destroy(fx, 3);
    if (glm::distance(at, me.position()) < Reach)
      if (auto* damage = pilot->getComponent<kits::DamageManager>()) damage->ApplyDamage(Damage, nullptr);
  }
  std::string typeName() const override { return "FlakGuns"; }

 private:
  double next_ = 0;
};

}  // namespace

void buildGate(GameObject& root, const GateData& gate, MadeTargets& made) {
  const EnemyKit& kit = EnemyKit::shared();
  GameObject* go = GameObject::create(gate.name, &root.transform());
  go->transform().setLocalPosition(gate.position);
  go->transform().setLocalEulerAngles(vec3(0, gate.heading, 0));
  GameObject* ring = GameObject::create("Ring", &go->transform());
  ring->transform().setLocalScale(vec3(gate.size));
  ring->addComponent<engine::MeshRenderer>(kit.gateRing, kit.gateGlow);
  auto* opening = go->addComponent<engine::BoxCollider>();
  // Deep enough that a pass at a slant, or edge on inside the ring, still counts.
  opening->setSize(vec3(gate.size * 0.9f, gate.size * 0.9f, 16));
  opening->setTrigger(true);
  go->addComponent<GateLight>()->goal = go->addComponent<successout>();
  made.emplace_back(gate.name, go);
}

void buildFlakZone(GameObject& root, const FlakZoneData& zone) {
  const EnemyKit& kit = EnemyKit::shared();
  GameObject* go = GameObject::create("FlakZone", &root.transform());
  go->transform().setLocalPosition(zone.centre);
  auto* box = go->addComponent<engine::BoxCollider>();
  box->setSize(zone.size);
  box->setTrigger(true);
  GameObject* fire = GameObject::create("FlakFire", &go->transform());
  auto* guns = fire->addComponent<FlakGuns>();
  guns->Burst = kit.flakBurst;
  guns->Damage = zone.damage;
  fire->setActive(false);
  go->addComponent<triggerattack>()->fireset = fire;
  // The guns stand on the ground under the zone, at its corners.
  for (float x : {-0.35f, 0.35f})
    for (float z : {-0.35f, 0.35f}) {
      GameObject* gun = GameObject::create("FlakGun", &root.transform());
      gun->transform().setLocalPosition(vec3(zone.centre.x + x * zone.size.x, 0, zone.centre.z + z * zone.size.z));
      gun->transform().setLocalEulerAngles(vec3(0, x * z > 0 ? 45.0f : -45.0f, 0));
      gun->addComponent<engine::MeshRenderer>(kit.flakGun, kit.fighter.paint);
    }
}
