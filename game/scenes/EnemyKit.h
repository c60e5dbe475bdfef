#pragma once
// What the creatures, vehicles and aircraft of modes 5 to 7 are made of, built once per run
// and shared by every scene build: low-poly animal bodies with legs, heads and tails and
// their run, walk, idle and death clips; trucks, cars and jeeps with cabins and turning tyres;
// fighters with wings, tail and propeller; tracers, rockets and missiles; explosions; sounds.

#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Template.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

struct EnemyKit {
  /// One animal: its body parts (in the animal's axes: +z ahead, feet on y = 0) and sizes.
  struct Animal {
    std::string kind;
    engine::MeshRef body, head, leg, tail;
    engine::MaterialRef coat;
    engine::vec3 bodySize{1.0f};  // the body's box, for its collider
    engine::vec3 bodyCentre{0.0f};
    engine::vec3 headSize{0.3f};
    engine::vec3 headCentre{0.0f};
    engine::vec3 hips[4];  // front left, front right, back left, back right
    engine::vec3 tailRoot{0.0f};
    float speed = 3;
    int hp = 100;
    int score = 10;
  };
  struct Vehicle {
    std::string kind;
    engine::MeshRef body, tyre;
    engine::MaterialRef paint;
    /// Boxes (size, centre) a shot strikes: below the load area, so cargo on it stays in the open.
    std::vector<std::pair<engine::vec3, engine::vec3>> solids;
    engine::vec3 bedTop{0.0f};     // where cargo stands (local)
    engine::vec3 wheels[4];        // front left, front right, back left, back right
  };
  struct Aircraft {
    engine::MeshRef airframe, propeller;
    engine::MaterialRef paint;
    engine::vec3 size{1.0f};
    engine::vec3 nose{0.0f};
  };

  /// The kit of this run (built on first use).
  static const EnemyKit& shared();
  /// The animal of this kind ("deer", "boar", "wolf"); the deer for anything else.
  const Animal& animal(const std::string& kind) const;
  /// The vehicle of this kind ("truck", "car", "jeep"); the truck for anything else.
  const Vehicle& vehicle(const std::string& kind) const;

  std::vector<Animal> animals;
  std::vector<Vehicle> vehicles;
  Aircraft fighter, player;
  /// Clips of the animals' model (paths "Body", "Head", "Tail", "LegFL", "LegFR", "LegBL", "LegBR").
  engine::AnimationClipRef run, walk, idle;
  engine::MaterialRef tyreRubber;
  /// Shots of the air-combat weapons: a tracer, a cannon shell, a rocket, a missile.
  engine::TemplateRef tracer, shell, rocket, missile, enemyTracer;
  engine::TemplateRef explosion, spark;
  /// What a fighter leaves when shot down: its burning airframe falling away, gone after 6 s.
  engine::TemplateRef wreck;
  /// A gate's ring (in its x-y plane, 1 unit across, scaled to the gate) and its glow.
  engine::MeshRef gateRing;
  engine::MaterialRef gateGlow;
  /// A flak gun on the ground, and the black burst of its shell in the air.
  engine::MeshRef flakGun;
  engine::TemplateRef flakBurst;
  engine::AudioClipRef gunShot, cannonShot, rocketShot, blast, hitCrack, engineHum;

 private:
  EnemyKit();
};
