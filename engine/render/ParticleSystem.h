#pragma once
// Particles simulated in game time (they stand still while the game-speed factor is 0 and
// run the same headless): bursts with emit(n), or a steady stream at emissionRate per second
// while playing. Particles live in world space, start at the object's position (spread over
// a sphere of shapeRadius), fly out in a cone around the object's +Z (spreadAngle 180:
// every direction), fall with gravity, and fade from startColor to endColor.

#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Material.h"

namespace engine {

enum class ParticleLook {
  Quad,   // a soft square that faces the camera
  Shard,  // a spinning sharp triangle (glass, debris)
};

struct Particle {
  vec3 position{0.0f};
  vec3 velocity{0.0f};
  float age = 0;
  float lifetime = 1;
  float size = 0.1f;
  float spin = 0;      // radians
  float spinSpeed = 0; // radians per second
  vec3 axis{0, 0, 1};  // the shard's spin axis
};

class ParticleSystem : public Component {
 public:
  float startLifetime = 1;    // seconds
  float startSpeed = 5;       // units per second
  float startSize = 0.1f;     // units
  /// Random part of lifetime, speed and size: each is scaled by 1 - variation .. 1 + variation.
  float variation = 0.3f;
  Color startColor = Color::white();
  Color endColor{1, 1, 1, 0};
  /// Multiplies 9.81 units/s^2 downwards.
  float gravity = 1;
  /// Particles per second while playing; a burst of "emission rate" is a common use.
  float emissionRate = 10;
  std::size_t maxParticles = 1000;
  /// Half angle in degrees of the cone of directions around +Z.
  float spreadAngle = 180;
  float shapeRadius = 0;
  /// Starts the stream when the component starts.
  bool playOnStart = false;
  /// Stream continues until stop() (else it stops after `duration` seconds).
  bool looping = true;
  float duration = 1;
  ParticleLook look = ParticleLook::Quad;
  /// Optional material (texture, transparency); null: an unlit soft particle.
  MaterialRef material;

  /// Emits n particles at once (up to maxParticles alive).
  void emit(int n);
  /// Starts the stream.
  void play();
  /// Stops the stream; living particles play out.
  void stop();
  /// Removes every living particle.
  void clear();
  bool isEmitting() const { return emitting_; }
  /// Emitting, or particles still alive.
  bool isAlive() const { return emitting_ || !particles_.empty(); }
  std::size_t particleCount() const { return particles_.size(); }
  std::span<const Particle> particles() const { return particles_; }
  /// Colour of a particle now (start to end colour over its life).
  Color colorOf(const Particle& p) const;
  /// Advances the simulation by dt game seconds (the per-frame callback calls it).
  void simulate(float dt);

  void onWake() override;
  void onStart() override;
  void onUpdate() override;
  std::string typeName() const override { return "ParticleSystem"; }
  void describe(nlohmann::json& out) const override;

 private:
  std::vector<Particle> particles_;
  bool emitting_ = false;
  float streamTime_ = 0;
  float emitDebt_ = 0;
};

}  // namespace engine
