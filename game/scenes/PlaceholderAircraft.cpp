#include "game/scenes/PlaceholderAircraft.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "game/gameplay/ObjectiveHandler.h"

const engine::MethodTable& PlaceholderAircraft::methods() const {
  static const auto table = engine::MethodTable::of<PlaceholderAircraft>(
      "PlaceholderAircraft", [](auto& t) { t.call("ApplyDamage", &PlaceholderAircraft::ApplyDamage); });
  return table;
}

void PlaceholderAircraft::ApplyDamage(float) {
  // The hit handler and the damage message both arrive for one bullet: the first one breaks it.
  if (broken) return;
  broken = true;
  engine::log("PlaceholderAircraft: " + gameObject().name() + " broken");
  if (engine::ParticleSystem* ps = breakParticles.get()) {
    // The debris flies from where the aircraft was, even though the aircraft itself is hidden.
    ps->emit(static_cast<int>(std::lround(ps->emissionRate)));
  }
  if (auto* source = getComponent<engine::AudioSource>(); source && breakSound) {
    source->pitch = engine::Random::range(0.95f, 1.0f) * std::max(0.5f, engine::Time::timeScale());
    source->playOneShot(breakSound);
  }
  for (auto* r : gameObject().getComponentsInChildren<engine::Renderer>()) r->setEnabled(false);
  for (auto* c : gameObject().getComponentsInChildren<engine::Collider>()) c->setEnabled(false);
  if (ObjectiveHandler::instance) ObjectiveHandler::instance->EnemyKilled();
}

void PlaceholderAircraft::describe(nlohmann::json& out) const {
  out["broken"] = broken;
}
