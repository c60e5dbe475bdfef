#include "game/shooting/BreakableObject.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/gameplay/ObjectiveHandler.h"
#include "game/shooting/GirlAnimations.h"
#include "game/shooting/SoundsBottleShooting.h"
#include "game/shooting/bullethitsound.h"

engine::Ref<BreakableObject> BreakableObject::instance;

const engine::MethodTable& BreakableObject::methods() const {
  static const auto table = engine::MethodTable::of<BreakableObject>("BreakableObject", [](auto& t) {
    t.call("ApplyDamage", &BreakableObject::ApplyDamage);
  });
  return table;
}

void BreakableObject::onStart() {
  instance = this;
  myTransform = &transform();
}

void BreakableObject::onDestroy() {
  if (instance.get() == this) instance.reset();
}

void BreakableObject::ApplyDamage(float damage) {
  hitPoints -= damage;
  // The hit handler and the damage message both arrive for one bullet, and later bullets may
  // pass where the bottle stood: a broken bottle breaks and reports only once.
  if (broken) return;

  if (engine::ParticleSystem* ps = breakParticles.get()) ps->emit(static_cast<int>(std::lround(ps->emissionRate)));
  engine::log("ApplyDamage Function is called");

  if (bullethitsound* glass = engine::findObjectOfType<bullethitsound>())
    if (auto* source = glass->getComponent<engine::AudioSource>(); source && glass->glasssound)
      source->playOneShot(glass->glasssound);
  if (SoundsBottleShooting* sounds = SoundsBottleShooting::instance.get()) sounds->AppreciataSound();
  if (GirlAnimations* girl = GirlAnimations::instance.get()) girl->ClappingAnim();

  if (auto* own = getComponent<engine::AudioSource>()) {
    const float speed = engine::Time::timeScale();
    own->pitch = engine::Random::range(0.95f * speed, speed);
    own->play();
  }

  if (auto* r = getComponent<engine::MeshRenderer>()) r->setEnabled(false);
  if (auto* box = getComponent<engine::BoxCollider>()) {
    box->setEnabled(false);
  } else if (auto* mesh = getComponent<engine::MeshCollider>()) {
    mesh->setEnabled(false);
  }

  broken = true;
  if (ObjectiveHandler* objectives = ObjectiveHandler::instance.get()) objectives->EnemyKilled();
  startRoutine(shardRoutine());
}

engine::Routine BreakableObject::shardRoutine() {
  placeReplacement();
  if (engine::ParticleSystem* ps = breakParticles.get(); ps && ps->particleCount() == 0) {
    // The burst is already over: the bottle stays where it was, hidden, and its shards go.
    removeReplacements();
    co_return;
  }
  co_await engine::WaitForSeconds{0.1f};
  // The routine belongs to this component and ends with the bottle object at the end of the frame.
  engine::destroy(&gameObject());
}

void BreakableObject::placeReplacement() {
  if (!broken || placed_) return;  // one shattered copy per bottle
  if (Replacements.empty() || !Replacements.front()) {
    engine::logWarning("BreakableObject: " + name() + " has no Replacements; it breaks without shards");
    return;
  }
  engine::GameObject* copy =
      engine::instantiate(Replacements.front(), transform().position(), transform().rotation());
  if (!copy) return;
  copy->transform().setLocalScale(kReplacementScale);
  for (engine::Transform* child : copy->transform().children())
    for (engine::Collider* c : child->gameObject().getComponents<engine::Collider>()) c->setEnabled(false);
  placed_ = copy;
}

void BreakableObject::removeReplacements() {
  if (engine::GameObject* copy = placed_.get()) engine::destroy(copy);
  placed_.reset();
  // Three entries are meant to be there; a shorter list loses those it has.
  const std::size_t n = std::min<std::size_t>(3, Replacements.size());
  Replacements.erase(Replacements.begin(), Replacements.begin() + static_cast<std::ptrdiff_t>(n));
}

void BreakableObject::describe(nlohmann::json& out) const {
  out["hitPoints"] = hitPoints;
  out["broken"] = broken;
  out["Replacements"] = Replacements.size();
}
