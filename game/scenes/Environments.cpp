#include "game/scenes/Environments.h"

#include <cstdint>
#include <string>

#include "engine/render/Sky.h"
#include "game/scenes/SceneWidgets.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::vec3;
using widgets::box;
using widgets::cone;
using widgets::cylinder;
using widgets::ground;
using widgets::sphere;
using widgets::sun;

/// A small repeatable random sequence, so a place looks the same at every visit.
struct Scatter {
  std::uint32_t state;
  float next() {
    state = state * 1664525u + 1013904223u;
    return static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
  }
  float range(float lo, float hi) { return lo + (hi - lo) * next(); }
};

// Markings laid a hair above the ground: the ground under them takes the hit.
bool isMarking(const std::string& name) {
  for (const char* m : {"Lane", "LaneMark", "Asphalt", "Runway", "RunwayMark", "ShootingLine"})
    if (name == m) return true;
  return false;
}

/// Gives the ground and every prop of a place a static collider, so a missed bullet strikes
/// them (and raises dust) instead of flying on through.
void makeSolid(GameObject& root) {
  for (engine::Transform* child : root.transform().children())
    if (!isMarking(child->gameObject().name())) widgets::solid(&child->gameObject());
}

void atmosphere(Color ambient, bool fog, Color fogColor = Color::white(), float density = 0.004f) {
  engine::Sky::setAmbient(ambient);
  engine::Fog& f = engine::Sky::fog();
  f.enabled = fog;
  f.color = fogColor;
  f.density = density;
}

void tree(GameObject* parent, const std::string& name, vec3 at, float height, Color leaves) {
  cylinder(parent, name + "Trunk", 0.25f, height * 0.4f, at + vec3(0, height * 0.2f, 0), Color{0.36f, 0.24f, 0.14f, 1});
  cone(parent, name + "Crown", height * 0.28f, height * 0.75f, at + vec3(0, height * 0.3f, 0), leaves);
}

void range(GameObject& root) {
  atmosphere(Color{0.42f, 0.44f, 0.47f, 1}, false);
  sun(&root, vec3(50, -30, 0), Color{1, 0.96f, 0.88f, 1});
  ground(&root, "Grass", 400, 400, vec3(0), Color{0.33f, 0.52f, 0.25f, 1});
  ground(&root, "Lane", 14, 80, vec3(0, 0.01f, 38), Color{0.72f, 0.66f, 0.52f, 1});
  for (int side : {-1, 1}) {
    box(&root, side < 0 ? "BermLeft" : "BermRight", vec3(4, 3, 80), vec3(side * 10.0f, 1.5f, 38), Color{0.45f, 0.34f, 0.22f, 1});
    for (int i = 0; i < 6; ++i)
      box(&root, "LanePost", vec3(0.2f, 1.2f, 0.2f), vec3(side * 7.5f, 0.6f, 10.0f + i * 10), Color{0.9f, 0.9f, 0.85f, 1});
  }
  box(&root, "Backstop", vec3(24, 7, 2), vec3(0, 3.5f, 80), Color{0.38f, 0.27f, 0.17f, 1});
  box(&root, "ShelterRoof", vec3(8, 0.2f, 4), vec3(0, 3.0f, -0.5f), Color{0.55f, 0.2f, 0.15f, 1});
  for (float x : {-3.8f, 3.8f})
    box(&root, "ShelterPost", vec3(0.2f, 3.0f, 0.2f), vec3(x, 1.5f, 1.3f), Color{0.4f, 0.3f, 0.2f, 1});
  box(&root, "Bench", vec3(2.4f, 0.9f, 0.7f), vec3(0, 0.45f, 0.9f), Color{0.5f, 0.36f, 0.22f, 1});
}

void farm(GameObject& root) {
  atmosphere(Color{0.45f, 0.43f, 0.40f, 1}, false);
  sun(&root, vec3(40, 30, 0), Color{1, 0.92f, 0.8f, 1});
  ground(&root, "Pasture", 400, 400, vec3(0), Color{0.42f, 0.58f, 0.27f, 1});
  box(&root, "Barn", vec3(14, 8, 10), vec3(-22, 4, 46), Color{0.66f, 0.16f, 0.12f, 1});
  box(&root, "BarnRoof", vec3(10.5f, 10.5f, 10.2f), vec3(-22, 8, 46), Color{0.3f, 0.28f, 0.27f, 1}, vec3(0, 0, 45));
  cylinder(&root, "Silo", 2.5f, 14, vec3(-12, 7, 52), Color{0.75f, 0.75f, 0.72f, 1});
  cone(&root, "SiloCap", 2.7f, 2.5f, vec3(-12, 14, 52), Color{0.5f, 0.5f, 0.55f, 1});
  for (int i = 0; i < 12; ++i) {
    const float x = -30.0f + i * 5.0f;
    box(&root, "FencePost", vec3(0.2f, 1.4f, 0.2f), vec3(x, 0.7f, 55), Color{0.55f, 0.4f, 0.25f, 1});
    box(&root, "FenceRail", vec3(5, 0.12f, 0.1f), vec3(x + 2.5f, 1.1f, 55), Color{0.6f, 0.45f, 0.28f, 1});
  }
  for (int i = 0; i < 5; ++i)
    cylinder(&root, "HayBale", 0.8f, 1.2f, vec3(14.0f + (i % 3) * 2.0f, 0.6f + (i / 3) * 1.2f, 30.0f + i), Color{0.86f, 0.74f, 0.38f, 1});
  // The wagon the player stands on.
  box(&root, "Wagon", vec3(3, 1.2f, 4), vec3(0, 0.8f, -4), Color{0.52f, 0.35f, 0.2f, 1});
  for (float x : {-1.5f, 1.5f})
    cylinder(&root, "Wheel", 0.5f, 0.15f, vec3(x, 0.5f, -4), Color{0.2f, 0.15f, 0.1f, 1});
  tree(&root, "Oak", vec3(25, 0, 60), 9, Color{0.2f, 0.42f, 0.18f, 1});
  tree(&root, "Oak", vec3(32, 0, 70), 11, Color{0.22f, 0.45f, 0.2f, 1});
}

void canyon(GameObject& root) {
  atmosphere(Color{0.52f, 0.44f, 0.36f, 1}, true, Color{0.86f, 0.72f, 0.55f, 1}, 0.003f);
  sun(&root, vec3(60, 20, 0), Color{1, 0.9f, 0.75f, 1});
  ground(&root, "Sand", 400, 400, vec3(0), Color{0.82f, 0.64f, 0.42f, 1});
  Scatter s{7};
  for (int i = 0; i < 10; ++i) {
    const float z = 10.0f + i * 9.0f;
    const float h = s.range(14, 24);
    box(&root, "WallWest", vec3(8, h, 10), vec3(-14 - s.range(0, 4), h / 2, z), Color{0.7f, 0.36f, 0.22f, 1}, vec3(0, s.range(-10, 10), 0));
    box(&root, "WallEast", vec3(8, h, 10), vec3(34 + s.range(0, 4), h / 2, z), Color{0.66f, 0.33f, 0.2f, 1}, vec3(0, s.range(-10, 10), 0));
  }
  box(&root, "Mesa", vec3(40, 18, 20), vec3(10, 9, 120), Color{0.72f, 0.42f, 0.26f, 1});
  box(&root, "Ledge", vec3(4, 4.4f, 4), vec3(0, 2.2f, 0), Color{0.62f, 0.38f, 0.24f, 1});
  for (int i = 0; i < 8; ++i) {
    const vec3 at(s.range(-8, 28), 0, s.range(8, 60));
    cylinder(&root, "Cactus", 0.25f, 2.4f, at + vec3(0, 1.2f, 0), Color{0.25f, 0.5f, 0.25f, 1});
    cylinder(&root, "CactusArm", 0.15f, 0.9f, at + vec3(0.4f, 1.6f, 0), Color{0.25f, 0.5f, 0.25f, 1});
  }
}

void rooftops(GameObject& root) {
  atmosphere(Color{0.46f, 0.47f, 0.5f, 1}, true, Color{0.72f, 0.76f, 0.82f, 1}, 0.0025f);
  sun(&root, vec3(35, -40, 0), Color{1, 0.97f, 0.92f, 1});
  ground(&root, "Street", 500, 500, vec3(0), Color{0.24f, 0.24f, 0.26f, 1});
  box(&root, "OwnBuilding", vec3(12, 20, 12), vec3(0, 10, -4), Color{0.58f, 0.52f, 0.48f, 1});
  box(&root, "Parapet", vec3(12, 0.8f, 0.3f), vec3(0, 20.4f, 1.9f), Color{0.5f, 0.45f, 0.42f, 1});
  Scatter s{11};
  for (int i = 0; i < 26; ++i) {
    const float h = s.range(10, 34);
    const vec3 at(s.range(-70, 70), h / 2, s.range(40, 190));
    if (std::abs(at.x) < 16 && at.z < 170) continue;  // keep the line of fire open
    box(&root, "Building", vec3(s.range(8, 16), h, s.range(8, 16)), at, Color{s.range(0.4f, 0.65f), s.range(0.4f, 0.6f), s.range(0.42f, 0.66f), 1});
    if (i % 3 == 0) cylinder(&root, "WaterTank", 1.5f, 3, vec3(at.x, h + 1.5f, at.z), Color{0.45f, 0.3f, 0.2f, 1});
    if (i % 4 == 1) cylinder(&root, "Antenna", 0.08f, 6, vec3(at.x + 2, h + 3, at.z), Color{0.7f, 0.7f, 0.72f, 1});
  }
}

void harbour(GameObject& root) {
  atmosphere(Color{0.3f, 0.3f, 0.38f, 1}, true, Color{0.55f, 0.5f, 0.6f, 1}, 0.006f);
  sun(&root, vec3(12, 60, 0), Color{1, 0.62f, 0.42f, 1}, 0.8f);
  ground(&root, "Water", 500, 500, vec3(0, -0.2f, 0), Color{0.12f, 0.22f, 0.34f, 1});
  box(&root, "Pier", vec3(4, 1.2f, 20), vec3(0, 0.4f, -6), Color{0.42f, 0.32f, 0.22f, 1});
  box(&root, "Quay", vec3(120, 1.2f, 40), vec3(0, -0.6f, 50), Color{0.45f, 0.45f, 0.47f, 1});
  Scatter s{3};
  for (int i = 0; i < 14; ++i) {
    const vec3 at(s.range(-50, 50), 0.6f, s.range(58, 68));
    box(&root, "Container", vec3(6, 2.6f, 2.5f), at + vec3(0, 1.3f, 0), Color{s.range(0.3f, 0.8f), s.range(0.2f, 0.5f), s.range(0.2f, 0.6f), 1});
  }
  for (float x : {-30.0f, 28.0f}) {
    box(&root, "CraneTower", vec3(2, 22, 2), vec3(x, 11, 72), Color{0.8f, 0.6f, 0.1f, 1});
    box(&root, "CraneJib", vec3(2, 1.5f, 26), vec3(x, 22, 64), Color{0.8f, 0.6f, 0.1f, 1});
  }
  box(&root, "BoatHull", vec3(5, 2, 14), vec3(-16, 0.6f, 20), Color{0.75f, 0.75f, 0.78f, 1}, vec3(0, 20, 0));
  box(&root, "BoatCabin", vec3(3, 2, 4), vec3(-16, 2.4f, 19), Color{0.9f, 0.9f, 0.9f, 1}, vec3(0, 20, 0));
}

void forest(GameObject& root) {
  atmosphere(Color{0.3f, 0.36f, 0.3f, 1}, true, Color{0.5f, 0.58f, 0.5f, 1}, 0.008f);
  sun(&root, vec3(55, 10, 0), Color{1, 0.86f, 0.66f, 1}, 0.9f);
  ground(&root, "ForestFloor", 400, 400, vec3(0), Color{0.22f, 0.34f, 0.16f, 1});
  Scatter s{5};
  for (int i = 0; i < 70; ++i) {
    const vec3 at(s.range(-60, 60), 0, s.range(-40, 90));
    // A clearing around the player and along the line towards the targets.
    const vec3 look(-0.5f, 0, 0.866f);
    const float along = glm::dot(at, look);
    const float across = glm::length(at - look * along);
    if (glm::length(at) < 6 || (along > 0 && along < 60 && across < 9)) continue;
    tree(&root, "Pine", at, s.range(7, 14), Color{0.1f, s.range(0.3f, 0.42f), 0.14f, 1});
  }
  for (int i = 0; i < 10; ++i)
    sphere(&root, "Rock", s.range(0.5f, 1.4f), vec3(s.range(-30, 30), 0.2f, s.range(5, 60)), Color{0.45f, 0.45f, 0.43f, 1}, vec3(1, 0.6f, 1));
}

void road(GameObject& root) {
  atmosphere(Color{0.44f, 0.45f, 0.45f, 1}, true, Color{0.75f, 0.8f, 0.85f, 1}, 0.002f);
  sun(&root, vec3(45, -20, 0), Color{1, 0.96f, 0.9f, 1});
  ground(&root, "Fields", 500, 500, vec3(0), Color{0.4f, 0.56f, 0.28f, 1});
  sphere(&root, "Hill", 14, vec3(0, -4.1f, -2), Color{0.36f, 0.5f, 0.25f, 1}, vec3(1, 0.75f, 1));
  ground(&root, "Asphalt", 160, 52, vec3(0, 0.02f, 56), Color{0.2f, 0.2f, 0.22f, 1});
  for (int lane = 0; lane < 8; ++lane)
    for (int i = 0; i < 16; ++i)
      box(&root, "LaneMark", vec3(3, 0.02f, 0.2f), vec3(-75.0f + i * 10, 0.04f, 33.0f + lane * 6), Color{0.9f, 0.88f, 0.7f, 1});
  for (int i = 0; i < 6; ++i)
    sphere(&root, "FarHill", 40, vec3(-150.0f + i * 60, -20, 200), Color{0.32f, 0.48f, 0.26f, 1}, vec3(1, 0.8f, 0.7f));
}

void airfield(GameObject& root) {
  atmosphere(Color{0.46f, 0.48f, 0.52f, 1}, false);
  sun(&root, vec3(55, -35, 0), Color{1, 0.97f, 0.92f, 1});
  ground(&root, "Grass", 600, 600, vec3(0), Color{0.4f, 0.55f, 0.3f, 1});
  ground(&root, "Runway", 30, 400, vec3(25, 0.02f, 60), Color{0.24f, 0.24f, 0.25f, 1});
  for (int i = 0; i < 20; ++i)
    box(&root, "RunwayMark", vec3(1, 0.02f, 8), vec3(25, 0.04f, -120.0f + i * 20), Color{0.95f, 0.95f, 0.95f, 1});
  for (int i = 0; i < 3; ++i) {
    box(&root, "Hangar", vec3(20, 9, 24), vec3(-30, 4.5f, 20.0f + i * 30), Color{0.55f, 0.58f, 0.6f, 1});
    box(&root, "HangarDoor", vec3(0.2f, 7, 18), vec3(-19.9f, 3.5f, 20.0f + i * 30), Color{0.3f, 0.34f, 0.4f, 1});
  }
  cylinder(&root, "Tower", 2, 16, vec3(-12, 8, -10), Color{0.85f, 0.85f, 0.82f, 1});
  box(&root, "TowerCab", vec3(6, 3, 6), vec3(-12, 17.5f, -10), Color{0.3f, 0.5f, 0.6f, 1});
  cylinder(&root, "WindsockPole", 0.1f, 6, vec3(6, 3, 4), Color{0.8f, 0.8f, 0.8f, 1});
  cone(&root, "Windsock", 0.4f, 2, vec3(6, 5.6f, 4), Color{1, 0.45f, 0.1f, 1});
}

void archery(GameObject& root) {
  atmosphere(Color{0.45f, 0.46f, 0.45f, 1}, false);
  sun(&root, vec3(50, 25, 0), Color{1, 0.95f, 0.86f, 1});
  ground(&root, "Lawn", 300, 300, vec3(0), Color{0.36f, 0.6f, 0.3f, 1});
  box(&root, "ShootingLine", vec3(20, 0.02f, 0.3f), vec3(0, 0.02f, 1), Color{0.96f, 0.96f, 0.96f, 1});
  for (int i = 0; i < 8; ++i) {
    const float x = -21.0f + i * 6.0f;
    cylinder(&root, "FlagPole", 0.06f, 6, vec3(x, 3, 45), Color{0.8f, 0.8f, 0.8f, 1});
    box(&root, "Flag", vec3(1.4f, 0.9f, 0.02f), vec3(x + 0.7f, 5.4f, 45), i % 2 ? Color{0.85f, 0.2f, 0.2f, 1} : Color{0.2f, 0.35f, 0.8f, 1});
  }
  for (float x : {-14.0f, 14.0f}) {
    cone(&root, "Tent", 3, 3.5f, vec3(x, 0, 6), Color{0.95f, 0.92f, 0.85f, 1});
  }
  tree(&root, "Elm", vec3(-20, 0, 30), 10, Color{0.25f, 0.48f, 0.22f, 1});
  tree(&root, "Elm", vec3(22, 0, 34), 12, Color{0.22f, 0.45f, 0.2f, 1});
}

}  // namespace

std::vector<engine::TemplateRef> makeEnvironmentTemplates() {
  using Build = void (*)(GameObject&);
  struct Place {
    const char* name;
    Build build;
    bool solid;
  };
  const Place places[] = {
      {"Env_ShootingRange", range, true}, {"Env_Farmyard", farm, true},       {"Env_Canyon", canyon, true},
      {"Env_Rooftops", rooftops, true},   {"Env_Harbour", harbour, true},     {"Env_Forest", forest, true},
      {"Env_HillRoad", road, true},      {"Env_Airfield", airfield, true},   {"Env_ArcheryField", archery, true},
  };
  std::vector<engine::TemplateRef> out;
  for (const Place& place : places)
    out.push_back(engine::Template::make(place.name, [build = place.build, solid = place.solid](GameObject& root) {
      build(root);
      if (solid) makeSolid(root);
    }));
  return out;
}
