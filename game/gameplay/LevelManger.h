#pragma once
// Builds the level chosen by "CurrentLevel" when the gameplay scene wakes: the environment
// and the player's placement, the target layout, the objective text and the sky, and the
// gun's bullet count. While the level runs it shows the number of targets still to hit,
// and it holds the archery counters of the archery levels.

#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Template.h"
#include "engine/render/Sky.h"
#include "engine/ui/Text.h"

class LevelManger : public engine::Component {
 public:
  /// The scene's level manager, set when it wakes, cleared when it is destroyed.
  static engine::Ref<LevelManger> Inatance;

  /// How a level's layout copy is placed.
  enum class LayoutPlacement { UnderSpawn, AtSpawn, OwnPose };
  /// The objective text of level 1..50 ("" for another number).
  static std::string objectiveText(int level);
  /// The sky index of level 1..50 (-1 for another number).
  static int skyIndex(int level);
  /// How the layout of level 1..50 is placed.
  static LayoutPlacement layoutPlacement(int level);

  // [SECTION] Set in the scene (per-level lists are indexed by level number - 1)
  engine::Ref<engine::GameObject> Player;
  /// The bystander; hidden in some level ranges.
  engine::Ref<engine::GameObject> GirlObject;
  /// At least 9 environment variants.
  std::vector<engine::TemplateRef> Environments;
  /// At least 18 player placements (0-5, 7, 9, 11, 16 and 17 are used).
  std::vector<engine::Ref<engine::GameObject>> PlayerPositionLevelVise;
  /// The target layout of each level (50).
  std::vector<engine::TemplateRef> ActiveLevels;
  /// Where each level's layout is placed (50).
  std::vector<engine::Ref<engine::GameObject>> LevelObjectsSpawn;
  /// At least 6 skies.
  std::vector<engine::SkyMaterialRef> skybox;
  engine::Ref<engine::Text> textStatment;
  engine::Ref<engine::Text> texttarget;
  /// The player's gun (its magazine count is set through ShootingHooks::setClip).
  engine::Ref<engine::Component> playerGun;
  std::vector<int> TotalBullets;
  std::vector<int> hitArcherTargetLvlWise;
  engine::AudioClipRef clip;

  // [SECTION] Run time
  /// Archery target hits counted in this level.
  int countArcherTargetHit = 0;
  /// Set once countArcherTargetHit reaches the level's goal.
  bool archerObjectiveAchived = false;

  /// Environment and player placement.
  void StartGame();
  /// Target layout, objective text and sky.
  void Active_Levels();
  /// Turns the player to the final heading of the level (a delayed call after StartGame).
  void RotationPlayerLvl_11();
  /// Plays `clip` once on the object's audio source.
  void playSound();

  void onWake() override;
  void onStart() override;
  void onUpdate() override;
  void onDestroy() override;
  const engine::MethodTable& methods() const override;
  std::string typeName() const override { return "LevelManger"; }
  void describe(nlohmann::json& out) const override;

 private:
  engine::GameObject* placement(int index) const;
  void copyEnvironment(int index) const;
  void placePlayer(int index, bool withRotation) const;
  void setTemplateActive(int index, bool on) const;
};
