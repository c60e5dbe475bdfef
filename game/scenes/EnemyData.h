#pragma once
// What lives and moves in the levels of modes 5 to 7, read from "enemies.json" in the assets'
// levels folder: per level its creatures and spawners, its vehicles with their routes and the
// targets they carry, and for a flight level the player's aircraft and the enemy pilots.
// Positions are local to the level's layout, as in levels.json. A missing or broken file is
// logged with its name and leaves the levels without enemies.

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"

struct CreatureSpawn {
  std::string name;
  std::string kind;  // "deer", "boar", "wolf"
  engine::vec3 position{0.0f};
};

struct SpawnerData {
  std::string name;
  std::vector<std::string> kinds;
  engine::vec3 position{0.0f};
  int enemyCount = 0;
  int radius = 10;
  float timeSpawn = 3;
};

struct VehicleData {
  std::string name;
  std::string kind;  // "truck", "car", "jeep"
  float speed = 4;
  float turnSpeed = 1;
  /// "loop" (the default), "stop" or "reset".
  std::string end = "loop";
  std::vector<engine::vec3> route;
  /// Targets of the layout (by name) that ride on it, at their layout positions on its load area.
  std::vector<std::string> cargo;
};

struct EnemyPilotData {
  std::string name;
  std::string pattern = "circle";  // "circle", "eight", "line"
  engine::vec3 centre{0.0f};
  float radius = 90;
  float direction = 1;
  float speed = 40;
  int hp = 60;
  int damage = 3;
  float attackDistance = 250;
  float attackTime = 6;
  float patrolTime = 7;
};

/// A ring in the sky the player must fly through: one target of the level, reached once.
struct GateData {
  std::string name;
  engine::vec3 position{0.0f};
  /// Degrees about the vertical: the way through it.
  float heading = 0;
  /// Across the opening, in units.
  float size = 36;
};

/// A box of sky over the enemy's ground where its guns fire at the player flying in it.
struct FlakZoneData {
  engine::vec3 centre{0.0f};
  engine::vec3 size{60.0f};
  /// Damage of a burst close to the aircraft.
  int damage = 4;
};

struct FlightData {
  engine::vec3 start{0.0f};
  float heading = 0;
  int hp = 100;
  engine::vec3 areaCentre{0.0f};
  float areaRadius = 500;
  std::vector<EnemyPilotData> enemies;
  std::vector<GateData> gates;
  std::vector<FlakZoneData> flak;
};

struct EnemyLevel {
  int level = 0;
  std::vector<CreatureSpawn> creatures;
  std::vector<SpawnerData> spawners;
  std::vector<VehicleData> vehicles;
  std::optional<FlightData> flight;
};

struct EnemyData {
  std::vector<EnemyLevel> levels;

  /// Reads "enemies.json" from `dir`.
  static EnemyData load(const std::string& dir);
  /// The data of the assets directory, read once per run and kept.
  static const EnemyData& shared();
  /// The entry of a global level number, or nullptr when it has none.
  const EnemyLevel* level(int number) const;
};
