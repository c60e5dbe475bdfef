#pragma once
// What the shooting targets are made of, built once per run and shared by every scene build:
// the bottle models and their glass, the shattered bottles, the archery face, the bystander's
// body parts and animation clips, and the reaction sounds (synthesised here, or the voiced
// clips of assets/audio made by tools/make-voices.sh). A clip file that is missing is logged
// once and its sound stays silent.

#include <array>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Template.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

struct TargetKit {
  /// One bottle look: its model (standing on y = 0), its glass, and its shattered version.
  struct Bottle {
    engine::MeshRef mesh;
    engine::MaterialRef glass;
    engine::TemplateRef shattered;
  };
  /// The kit of this run (built on first use).
  static const TargetKit& shared();

  /// The look of a glass colour ("green", "brown", "clear"; anything else is green).
  const Bottle& bottle(const std::string& glass) const;

  // [SECTION] Sizes the collider and the aim are made for
  static constexpr float kBottleHeight = 0.34f;
  static constexpr float kBottleRadius = 0.05f;
  static constexpr float kFaceRadius = 2.9f;
  static constexpr float kFaceThickness = 0.15f;

  std::vector<Bottle> bottles;  // green, brown, clear
  engine::MeshRef archeryFace;
  engine::MaterialRef archeryMaterial;
  engine::MaterialRef wood;
  engine::MeshRef plank;

  // [SECTION] The bystander
  struct Figure {
    engine::MeshRef head, hair, eye, ponytail, torso, dress, upperArm, forearm, hand, thigh, shin, shoe;
    engine::MaterialRef skin, hairColour, eyes, top, skirt, legs, shoes;
    engine::AnimationClipRef walk, clap, death;
  } figure;

  // [SECTION] Sounds
  engine::AudioClipRef glass, clap, cry, breath, wind;
  std::vector<engine::AudioClipRef> praise;
  /// Score calls for 10, 8, 6, 4 and 2 points.
  std::array<engine::AudioClipRef, 5> points;

 private:
  TargetKit();
};
