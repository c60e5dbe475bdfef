/*
 * Turns the JSON files of the levels folder into one LevelData value. LevelData::load reads the
 * files one after another, each through the same guarded step: read the text, parse it, then hand
 * the root to a reader that fills its own part of the result. Small converters supply defaults for
 * absent keys, while a value of the wrong type throws and is caught per file. Lookups rely on the
 * levels being stored without gaps, which readLevels enforces. The game reads through shared(),
 * which loads on the first call and keeps the result.
 */
#include "game/scenes/LevelData.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/platform/Paths.h"

namespace {

using nlohmann::json;

// Wants exactly three elements: [1, 2] or a missing key gives the fallback, while [1, "a", 3]
// passes the size test and then throws in get, which ends the reading of that file.
engine::vec3 vec3Of(const json& j, engine::vec3 fallback = engine::vec3(0.0f)) {
  if (!j.is_array() || j.size() != 3) return fallback;
  return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
}

// Three elements make an opaque colour and a fourth is the alpha; anything shorter, or no array,
// becomes white.
engine::Color colorOf(const json& j) {
  if (!j.is_array() || j.size() < 3) return engine::Color::white();
  return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j.size() > 3 ? j[3].get<float>() : 1.0f};
}

PoseData poseOf(const json& j) {
  PoseData p;
  p.position = vec3Of(j.value("position", json()));
  p.rotation = vec3Of(j.value("rotation", json()));
  return p;
}

// No object means the target stands still, which is why the result is an optional and not a
// MoveData with zero speed.
std::optional<MoveData> moveOf(const json& j) {
  if (!j.is_object()) return std::nullopt;
  MoveData m;
  m.type = j.value("type", "");
  m.axis = vec3Of(j.value("axis", json()), engine::vec3(1, 0, 0));
  m.distance = j.value("distance", 0.0f);
  m.speed = j.value("speed", 0.0f);
  return m;
}

/// Parses one file of the folder; null (and a log line naming the file) when it cannot.
json readJson(const std::string& dir, const std::string& file) {
  const std::string path = dir + "/" + file;
  std::string text;
  if (!engine::Paths::readFile(path, text)) {
    engine::logWarning("LevelData: cannot read " + path);
    return nullptr;
  }
  // The last argument turns off parse exceptions; a syntax error comes back as a discarded value
  // instead, tested on the next line.
  json j = json::parse(text, nullptr, false);
  if (j.is_discarded()) {
    engine::logWarning("LevelData: " + path + " is not valid JSON");
    return nullptr;
  }
  return j;
}

// Any text other than "Secure" or "Rescue", a misspelt one included, counts as Kill and is not
// logged.
ObjectiveTypes typeOf(const std::string& s) {
  if (s == "Secure") return ObjectiveTypes::Secure;
  if (s == "Rescue") return ObjectiveTypes::Rescue;
  return ObjectiveTypes::Kill;
}

void readLevels(const json& root, LevelData& out) {
  for (const json& j : root.value("levels", json::array())) {
    LevelEntry e;
    e.level = j.value("level", 0);
    e.TotalBullets = j.value("TotalBullets", 0);
    e.hitArcherTargetLvlWise = j.value("hitArcherTargetLvlWise", 0);
    e.spawn = poseOf(j.value("spawn", json::object()));
    const json layout = j.value("layout", json::object());
    // The contains test must come first: operator[] on a const json with a missing key is
    // undefined behaviour, not a null value. The bystander below is handled the same way.
    if (layout.contains("pose")) e.pose = poseOf(layout["pose"]);
    for (const json& p : layout.value("props", json::array())) {
      PropData d;
      d.shape = p.value("shape", "box");
      d.size = vec3Of(p.value("size", json()), engine::vec3(1.0f));
      d.position = vec3Of(p.value("position", json()));
      d.color = colorOf(p.value("color", json()));
      d.lamp = p.value("lamp", false);
      e.props.push_back(std::move(d));
    }
    for (const json& t : layout.value("targets", json::array())) {
      TargetData d;
      d.name = t.value("name", "");
      d.kind = t.value("kind", "bottle");
      d.glass = t.value("glass", "green");
      d.position = vec3Of(t.value("position", json()));
      d.move = moveOf(t.value("move", json()));
      d.totalHitsToFall = t.value("totalHitsToFall", 0);
      e.targets.push_back(std::move(d));
    }
    if (j.contains("bystander")) {
      const json& b = j["bystander"];
      e.bystander = BystanderPath{vec3Of(b.value("from", json())), vec3Of(b.value("to", json()))};
    }
    // Keeps the rule that levels[n - 1] is level n. If the file lists 1, 2, 4, the third entry is
    // 4 where 3 belongs, so reading stops with two levels. An entry without a number counts as 0
    // and stops it too.
    if (e.level != static_cast<int>(out.levels.size()) + 1) {
      engine::logWarning("LevelData: levels.json lists level " + std::to_string(e.level) + " where level " +
                  std::to_string(out.levels.size() + 1) + " belongs; the rest is left out");
      return;
    }
    out.levels.push_back(std::move(e));
  }
}

// Objectives carry no level number; their place in the array is the level index. A level without
// "All" still adds an empty list, so that later levels keep their index.
void readObjectives(const json& root, LevelData& out) {
  out.introDelay = root.value("introDelay", 0.0f);
  for (const json& level : root.value("AllObjectives", json::array())) {
    std::vector<ObjectiveData> list;
    for (const json& o : level.value("All", json::array())) {
      ObjectiveData d;
      d.type = typeOf(o.value("type", "Kill"));
      for (const json& a : o.value("AsociatedObjects", json::array()))
        d.AsociatedObjects.push_back({a.value("AObject", ""), a.value("DisableOnNext", false)});
      list.push_back(std::move(d));
    }
    out.objectives.push_back(std::move(list));
  }
}

}  // namespace

LevelData LevelData::load(const std::string& dir) {
  LevelData out;
  // Each file on its own: a value of the wrong kind (a text where a number belongs) keeps
  // what that file gave so far and leaves the other files alone.
  auto read = [&dir](const char* file, const auto& use) {
    json j = readJson(dir, file);
    if (j.is_null()) return;
    try {
      // The readers append an entry once it is complete, so when a value throws, the entries
      // before it stay and the unfinished one is dropped.
      use(j);
    } catch (const std::exception& ex) {
      engine::logWarning(std::string("LevelData: a value in ") + dir + "/" + file + " has the wrong type: " + ex.what());
    }
  };
  read("levels.json", [&](const json& j) { readLevels(j, out); });
  read("objectives.json", [&](const json& j) { readObjectives(j, out); });
  read("timelimits.json", [&](const json& j) {
    for (const json& t : j.value("timeToCompleteLevels", json::array())) out.timeToCompleteLevels.push_back(t.get<int>());
  });
  read("placements.json", [&](const json& j) {
    for (const json& p : j.value("placements", json::array())) out.placements.push_back(poseOf(p));
  });
  read("modes.json", [&](const json& j) {
    for (const json& m : j.value("modes", json::array())) {
      ModeData d;
      d.mode = m.value("mode", 0);
      d.name = m.value("name", "");
      for (const json& l : m.value("levels", json::array())) d.levels.push_back(l.get<int>());
      out.modes.push_back(std::move(d));
    }
  });
  return out;
}

std::string LevelData::defaultDir() { return engine::Paths::assetsDir() + "/levels"; }

const LevelData& LevelData::shared() {
  // A local static: loaded at the first call, so later edits to the files are not seen until the
  // next run.
  static const LevelData data = load(defaultDir());
  return data;
}

// Level numbers start at 1, so 1 gives index 0, and 0 or size + 1 gives nullptr. The pointer leads
// into the vector and lasts only as long as that is not changed.
const LevelEntry* LevelData::level(int number) const {
  if (number < 1 || number > static_cast<int>(levels.size())) return nullptr;
  return &levels[static_cast<std::size_t>(number - 1)];
}

// The first match in file order wins if a level is listed twice. For a mode holding 6, 7, 8, level
// 7 gives position 2.
std::pair<int, int> LevelData::modeOf(int number) const {
  for (const ModeData& m : modes)
    for (std::size_t i = 0; i < m.levels.size(); ++i)
      if (m.levels[i] == number) return {m.mode, static_cast<int>(i) + 1};
  return {0, 0};
}
