/*
 * Keeps a list of live particles and steps it once per update. simulate() ages and moves them,
 * drops the expired, then turns elapsed time into a whole number of new ones for emit(), which can
 * also be called directly for a burst. play() and stop() only switch the stream, so living
 * particles carry on either way.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/RenderSystem.h"

namespace engine {
namespace {
constexpr float kGravity = 9.81f;
float vary(float v, float variation) { return v * (1 + Random::range(-variation, variation)); }
}  // namespace

void ParticleSystem::emit(int n) {
  if (n <= 0) return;
  const Transform& t = transform();
  const vec3 origin = t.position();
  const quat rot = t.rotation();
  const float spread = glm::radians(std::clamp(spreadAngle, 0.0f, 180.0f));
  const float variationClamped = std::clamp(variation, 0.0f, 1.0f);
  // At the cap the rest of the request is dropped, not queued for later.
  for (int i = 0; i < n && particles_.size() < maxParticles; ++i) {
    Particle p;
    p.position = origin + (shapeRadius > 0 ? Random::insideUnitSphere() * shapeRadius : vec3(0.0f));
    // Uniform over the spherical cap of half angle `spread` around +Z.
    const float cosT = 1 - Random::value() * (1 - std::cos(spread));
    // Rounding can push cosT * cosT slightly above 1, and the clamp keeps sqrt from returning NaN.
    const float sinT = std::sqrt(std::max(0.0f, 1 - cosT * cosT));
    const float phi = Random::value() * 2 * std::numbers::pi_v<float>;
    const vec3 dir = rot * vec3(sinT * std::cos(phi), sinT * std::sin(phi), cosT);
    p.velocity = dir * std::max(0.0f, vary(startSpeed, variationClamped));
    p.lifetime = std::max(0.01f, vary(startLifetime, variationClamped));
    p.size = std::max(0.0f, vary(startSize, variationClamped));
    p.spin = Random::range(0.0f, 6.2831853f);
    p.spinSpeed = Random::range(-12.0f, 12.0f);
    p.axis = Random::onUnitSphere();
    particles_.push_back(p);
  }
}

void ParticleSystem::play() {
  emitting_ = true;
  // Restarts the count towards duration; the fraction held in emitDebt_ carries over.
  streamTime_ = 0;
}

void ParticleSystem::stop() { emitting_ = false; }

void ParticleSystem::clear() { particles_.clear(); }

Color ParticleSystem::colorOf(const Particle& p) const {
  const float k = p.lifetime > 0 ? std::clamp(p.age / p.lifetime, 0.0f, 1.0f) : 1.0f;
  return {startColor.r + (endColor.r - startColor.r) * k, startColor.g + (endColor.g - startColor.g) * k,
          startColor.b + (endColor.b - startColor.b) * k, startColor.a + (endColor.a - startColor.a) * k};
}

void ParticleSystem::simulate(float dt) {
  // Written as a negation so that a NaN step is rejected too.
  if (!(dt > 0)) return;
  const vec3 fall(0, -kGravity * gravity * dt, 0);
  for (Particle& p : particles_) {
    p.age += dt;
    p.velocity += fall;
    p.position += p.velocity * dt;
    p.spin += p.spinSpeed * dt;
  }
  // Runs before emission, so expired particles free their places under maxParticles and new ones
  // are first moved on the next step.
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
  if (emitting_) {
    streamTime_ += dt;
    emitDebt_ += std::max(0.0f, emissionRate) * dt;
    const int n = static_cast<int>(emitDebt_);
    // Carries the fraction over so low rates still emit: at 10 per second and steps of 0.04 s the
    // debt goes 0.4, 0.8, 1.2, which emits one and leaves 0.2.
    emitDebt_ -= static_cast<float>(n);
    emit(n);
    // Checked after emit(), so the step that reaches duration still emits its full share.
    if (!looping && streamTime_ >= duration) emitting_ = false;
  }
}

void ParticleSystem::onWake() { Engine::current().system<RenderSystem>().add(*this); }

void ParticleSystem::onStart() {
  if (playOnStart) play();
}

void ParticleSystem::onUpdate() { simulate(Time::deltaTime()); }

void ParticleSystem::describe(nlohmann::json& out) const {
  out["particles"] = particles_.size();
  out["emitting"] = emitting_;
  out["emissionRate"] = emissionRate;
}

}  // namespace engine
