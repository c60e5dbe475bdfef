#include "game/scenes/GlassShards.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/shooting/BreakableObject.h"

namespace {

using engine::GameObject;
using engine::vec3;

constexpr int kPieces = 12;
// Layer 2 is outside the bullet's ray mask: shots pass through flying glass.
constexpr int kIgnoreRaycastLayer = 2;

}  // namespace

void GlassShards::onStart() {
  const vec3 centre = transform().position();
  // One material per break, so its pieces fade together without touching other bottles'.
  for (engine::Transform* child : std::vector<engine::Transform*>(transform().children())) {
    GameObject& piece = child->gameObject();
    auto* r = piece.getComponent<engine::MeshRenderer>();
    if (!r) continue;
    if (!fading_ && r->material) {
      fading_ = r->material->clone();
      baseAlpha_ = fading_->color.a;
    }
    r->material = fading_;
    // The pieces are made at the copy's scale; in the scene they take their real size.
    child->setParent(nullptr, true);
    child->setLocalScale(vec3(1));
    if (auto* body = piece.getComponent<engine::Rigidbody>()) {
      vec3 out = child->position() - centre;
      out.y = 0;
      const float len = glm::length(out);
      out = len > 1e-4f ? out / len : vec3(1, 0, 0);
      const float speed = burstSpeed * engine::Random::range(0.5f, 1.3f);
      body->setVelocity(out * speed + vec3(0, burstSpeed * engine::Random::range(0.6f, 1.4f), 0));
      body->setAngularVelocity(engine::Random::insideUnitSphere() * 25.0f);
    }
    pieces_.emplace_back(&piece);
  }
  if (auto* glitter = getComponent<engine::ParticleSystem>()) glitter->emit(static_cast<int>(glitter->emissionRate));
}

void GlassShards::onUpdate() {
  age_ += engine::Time::deltaTime();
  const float left = std::clamp((holdSeconds + fadeSeconds - age_) / fadeSeconds, 0.0f, 1.0f);
  if (fading_) fading_->color.a = baseAlpha_ * left;
  if (age_ >= holdSeconds + fadeSeconds) engine::destroy(&gameObject());
}

void GlassShards::onDestroy() {
  for (const auto& piece : pieces_)
    if (GameObject* p = piece.get()) engine::destroy(p);
}

engine::TemplateRef makeShatteredBottle(const std::string& name, const std::vector<engine::MeshRef>& shards,
                                        const engine::MaterialRef& glass, engine::Color tint) {
  return engine::Template::make(name, [shards, glass, tint](GameObject& root) {
    const vec3 inverse = vec3(1) / BreakableObject::kReplacementScale;
    root.setLayer(kIgnoreRaycastLayer);
    root.addComponent<GlassShards>();
    // The pieces stand in the bottle's wall, a ring of them up its height.
    for (int i = 0; i < kPieces && !shards.empty(); ++i) {
      const float a = 6.2832f * static_cast<float>(i) / kPieces + static_cast<float>(i % 3) * 0.4f;
      const float y = 0.04f + 0.22f * static_cast<float>((i * 5) % kPieces) / kPieces;
      const vec3 at(std::sin(a) * 0.045f, y, std::cos(a) * 0.045f);
      GameObject* piece = GameObject::create("Piece" + std::to_string(i), &root.transform());
      piece->setLayer(kIgnoreRaycastLayer);
      piece->transform().setLocalPosition(at * inverse);
      // Tilted this way and that, as the wall cracks.
      piece->transform().setLocalEulerAngles(
          vec3(static_cast<float>((i * 47) % 60 - 30), glm::degrees(a), static_cast<float>((i * 29) % 50 - 25)));
      piece->transform().setLocalScale(inverse);
      piece->addComponent<engine::MeshRenderer>(shards[static_cast<std::size_t>(i) % shards.size()], glass);
      auto* body = piece->addComponent<engine::Rigidbody>();
      body->setMass(0.01f);
      body->setAngularDrag(0.5f);
      // The piece's collider sits one level down, so it stays on when the breaking bottle
      // switches off the colliders of its copy's direct children.
      GameObject* hull = GameObject::create("Hull", &piece->transform());
      hull->setLayer(kIgnoreRaycastLayer);
      hull->addComponent<engine::BoxCollider>()->setSize(vec3(0.04f, 0.04f, 0.008f));
    }
    auto* glitter = root.addComponent<engine::ParticleSystem>();
    glitter->look = engine::ParticleLook::Shard;
    glitter->looping = false;
    glitter->playOnStart = false;
    glitter->emissionRate = 45;
    glitter->startLifetime = 0.9f;
    glitter->startSpeed = 2.4f;
    glitter->startSize = 0.022f;
    glitter->spreadAngle = 180;
    glitter->shapeRadius = 0.04f;
    glitter->gravity = 1;
    glitter->variation = 0.5f;
    glitter->startColor = engine::Color{std::min(1.0f, tint.r + 0.3f), std::min(1.0f, tint.g + 0.3f),
                                        std::min(1.0f, tint.b + 0.3f), 0.95f};
    glitter->endColor = engine::Color{tint.r, tint.g, tint.b, 0};
  });
}
