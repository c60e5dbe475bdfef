#pragma once
// The level content of the gameplay scene, read from the JSON files in the assets'
// "levels" folder: per level its bullets, archery goal, spawn pose and layout (props,
// targets, the bystander's path); per level index its objective list; the ten
// time limits; the player placements; which global levels each mode holds.
// A missing or broken file is logged with its name and leaves its part empty.

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "game/gameplay/ObjectiveTypes.h"

struct PoseData {
  engine::vec3 position{0.0f};
  /// Euler angles in degrees.
  engine::vec3 rotation{0.0f};
};

/// How a target moves: "patrol" (to and fro along an axis) or "drift" (a steady movement).
struct MoveData {
  std::string type;
  engine::vec3 axis{1, 0, 0};
  float distance = 0;  // patrol: half the way, metres
  float speed = 0;     // metres per second
};

struct PropData {
  std::string shape;  // "box" or "cylinder"
  engine::vec3 size{1.0f};
  engine::vec3 position{0.0f};
  engine::Color color;
  bool lamp = false;
};

struct TargetData {
  std::string name;
  std::string kind;   // "bottle" or "archery"
  std::string glass;  // bottles: "green", "brown" or "clear"
  engine::vec3 position{0.0f};
  std::optional<MoveData> move;
  int totalHitsToFall = 0;  // archery targets
};

struct BystanderPath {
  engine::vec3 from{0.0f};
  engine::vec3 to{0.0f};
};

struct LevelEntry {
  int level = 0;
  int TotalBullets = 0;
  int hitArcherTargetLvlWise = 0;
  /// World pose of the level's spawn transform.
  PoseData spawn;
  /// The layout template's own pose (used where the layout is placed at its own pose).
  std::optional<PoseData> pose;
  std::vector<PropData> props;
  std::vector<TargetData> targets;
  std::optional<BystanderPath> bystander;
};

struct ObjectiveObjectData {
  std::string AObject;
  bool DisableOnNext = false;
};

struct ObjectiveData {
  ObjectiveTypes type = ObjectiveTypes::Kill;
  std::vector<ObjectiveObjectData> AsociatedObjects;
};

struct ModeData {
  int mode = 0;
  std::string name;
  /// Global level numbers in play order (position 1 first).
  std::vector<int> levels;
};

struct LevelData {
  /// Index = level number - 1.
  std::vector<LevelEntry> levels;
  /// Index = level index; each the level's objectives in play order.
  std::vector<std::vector<ObjectiveData>> objectives;
  std::vector<int> timeToCompleteLevels;
  float introDelay = 0;
  std::vector<PoseData> placements;
  std::vector<ModeData> modes;

  /// Reads every file from `dir` (the assets' "levels" folder).
  static LevelData load(const std::string& dir);
  /// The data of the assets directory, read once per run and kept.
  static const LevelData& shared();
  /// The levels folder of the assets directory.
  static std::string defaultDir();

  /// The level's entry, or nullptr outside the data.
  const LevelEntry* level(int number) const;
  /// The mode that holds a level and the level's 1-based position in it; {0, 0} when none does.
  std::pair<int, int> modeOf(int number) const;
};
