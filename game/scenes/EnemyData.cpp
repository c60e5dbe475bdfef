/*
 * Turns the enemy JSON into plain structs. load() reads the text, parses it and hands each level
 * object to levelOf(), which fills absent keys with defaults. A value of the wrong type throws,
 * and load() is the one place that catches it. shared() keeps the result of a single load for the
 * whole run, and level() searches the loaded entries by number.
 */
#include "game/scenes/EnemyData.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/platform/Paths.h"
#include "game/scenes/LevelData.h"

namespace {

using nlohmann::json;

// Anything but an array of three gives the origin, including the null that callers pass on for an
// absent key. An element that is not a number throws instead.
engine::vec3 vec3Of(const json& j) {
  if (!j.is_array() || j.size() != 3) return engine::vec3(0.0f);
  return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
}

EnemyLevel levelOf(const json& j) {
  EnemyLevel e;
  e.level = j.value("level", 0);
  // An absent list becomes an empty array, so its loop simply does not run.
  for (const json& c : j.value("creatures", json::array()))
    e.creatures.push_back({c.value("name", ""), c.value("kind", "deer"), vec3Of(c.value("position", json()))});
  for (const json& s : j.value("spawners", json::array())) {
    SpawnerData d;
    d.name = s.value("name", "Spawner");
    for (const json& k : s.value("kinds", json::array())) d.kinds.push_back(k.get<std::string>());
    d.position = vec3Of(s.value("position", json()));
    d.enemyCount = s.value("enemyCount", 0);
    d.radius = s.value("radius", 10);
    d.timeSpawn = s.value("timeSpawn", 3.0f);
    e.spawners.push_back(std::move(d));
  }
  for (const json& v : j.value("vehicles", json::array())) {
    VehicleData d;
    d.name = v.value("name", "Vehicle");
    d.kind = v.value("kind", "truck");
    d.speed = v.value("speed", 4.0f);
    d.turnSpeed = v.value("turnSpeed", 1.0f);
    d.end = v.value("end", "loop");
    for (const json& p : v.value("route", json::array())) d.route.push_back(vec3Of(p));
    for (const json& c : v.value("cargo", json::array())) d.cargo.push_back(c.get<std::string>());
    e.vehicles.push_back(std::move(d));
  }
  // Without this key the optional stays empty, which tells a level with no flight from one whose
  // flight is made of defaults.
  if (j.contains("flight")) {
    const json& f = j["flight"];
    FlightData d;
    d.start = vec3Of(f.value("start", json()));
    d.heading = f.value("heading", 0.0f);
    d.hp = f.value("hp", 100);
    d.areaCentre = vec3Of(f.value("areaCentre", json()));
    d.areaRadius = f.value("areaRadius", 500.0f);
    for (const json& p : f.value("enemies", json::array())) {
      EnemyPilotData a;
      a.name = p.value("name", "");
      a.pattern = p.value("pattern", "circle");
      a.centre = vec3Of(p.value("centre", json()));
      a.radius = p.value("radius", 90.0f);
      a.direction = p.value("direction", 1.0f);
      a.speed = p.value("speed", 40.0f);
      a.hp = p.value("hp", 60);
      a.damage = p.value("damage", 3);
      a.attackDistance = p.value("attackDistance", 250.0f);
      a.attackTime = p.value("attackTime", 6.0f);
      a.patrolTime = p.value("patrolTime", 7.0f);
      d.enemies.push_back(std::move(a));
    }
    for (const json& g : f.value("gates", json::array()))
      d.gates.push_back({g.value("name", "Gate"), vec3Of(g.value("position", json())), g.value("heading", 0.0f),
                         g.value("size", 36.0f)});
    for (const json& z : f.value("flak", json::array()))
      d.flak.push_back({vec3Of(z.value("centre", json())), vec3Of(z.value("size", json())), z.value("damage", 4)});
    e.flight = std::move(d);
  }
  return e;
}

}  // namespace

EnemyData EnemyData::load(const std::string& dir) {
  EnemyData out;
  const std::string path = dir + "/enemies.json";
  std::string text;
  if (!engine::Paths::readFile(path, text)) {
    engine::log("EnemyData: cannot read " + path);
    return out;
  }
  // With exceptions turned off, a syntax error comes back as a discarded value, tested next.
  const json root = json::parse(text, nullptr, false);
  if (root.is_discarded()) {
    engine::log("EnemyData: " + path + " is not valid JSON");
    return out;
  }
  try {
    // Levels are appended one at a time, so a bad value in the third of five keeps the first two
    // and drops the rest.
    for (const json& j : root.value("levels", json::array())) out.levels.push_back(levelOf(j));
  } catch (const std::exception& ex) {
    engine::log("EnemyData: a value in " + path + " has the wrong type: " + ex.what());
  }
  return out;
}

const EnemyData& EnemyData::shared() {
  static const EnemyData data = load(LevelData::defaultDir());
  return data;
}

// The first match wins if a number occurs twice. The pointer leads into `levels` and goes stale
// when that vector changes.
const EnemyLevel* EnemyData::level(int number) const {
  for (const EnemyLevel& l : levels)
    if (l.level == number) return &l;
  return nullptr;
}
