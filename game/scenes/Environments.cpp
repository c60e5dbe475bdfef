#include "game/scenes/Environments.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/MadeAssets.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Occlusion.h"
#include "engine/render/ProceduralTextures.h"
#include "engine/render/Sky.h"
#include "game/scenes/Props.h"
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
using engine::vec2;

/// A small repeatable random sequence, so a place looks the same at every visit.
struct Scatter {
  std::uint32_t state;
  float next() {
    state = state * 1664525u + 1013904223u;
    return static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
  }
  float range(float lo, float hi) { return lo + (hi - lo) * next(); }
};

// The ground's drawn pieces (a coarser copy on the ground object takes the hits), surfaces laid
// a hair above the ground (the ground under them takes the hit), the horizon's silhouette and
// the shadows are never solid.
bool neverSolid(const std::string& name) {
  for (const char* m : {"TerrainPiece", "Lane", "Asphalt", "Runway", "ShootingLine", "Horizon", "Shadows"})
    if (name == m) return true;
  return false;
}

/// Gives the ground and every prop of a place (every opaque piece of it) a static collider,
/// so a missed bullet strikes them (and raises dust) instead of flying on through.
void makeSolid(GameObject& root) {
  for (engine::Transform* child : root.transform().children()) {
    GameObject& go = child->gameObject();
    if (neverSolid(go.name())) continue;
    const auto* r = go.getComponent<engine::MeshRenderer>();
    if (r && r->mesh && !(r->material && r->material->transparent) && !go.getComponent<engine::Collider>()) {
      // Small detailed props (crowns, rocks, barrels) stop bullets with their box: the physics
      // shape a rebuild makes from their triangles would cost more than the rest of the level.
      const vec3 size = r->mesh->bounds().size() * go.transform().lossyScale();
      if (r->mesh->triangleCount() > 200 && std::max({size.x, size.y, size.z}) < 20) {
        auto* box = go.addComponent<engine::BoxCollider>();
        box->setSize(r->mesh->bounds().size());
        box->setCenter(r->mesh->bounds().center);
      } else {
        widgets::solid(&go);
      }
    }
    makeSolid(go);
  }
}

// [SECTION] Road paint
// The markings are painted into the asphalt's texture: far off they fade into the grey as a
// real road's paint does, where boxes a few centimetres wide dropped out between the pixels.

using engine::textures::Paint;

// The hill road runs along X on a plane 160 x 52 m centred at z = 56 (its v is z - 30): white
// edge lines, dashed lane lines (3.5 m in every 9), a double yellow line down the middle. One
// repeat of the texture is 9 m of road; the plane's u starts at x = -80.
engine::TextureRef roadPaint() {
  const Color white{1, 1, 1, 1}, yellow{1, 0.8f, 0.2f, 1};
  const float length = 9;
  std::vector<Paint> m;
  const auto along = [&](float z, float width, Color c) { m.push_back({{0, z - 30 - width / 2}, {length, z - 30 + width / 2}, c}); };
  for (float z : {30.8f, 81.2f}) along(z, 0.3f, white);
  for (float z : {55.8f, 56.2f}) along(z, 0.18f, yellow);
  // Dashes centred at x = -76.5 + 9 i, that is u = 3.5 in every repeat.
  for (float z : {37.0f, 43.2f, 49.4f, 62.6f, 68.8f, 75.0f}) m.push_back({{1.75f, z - 30 - 0.09f}, {5.25f, z - 30 + 0.09f}, white});
  return engine::textures::paintedAsphalt("hill_road", {length, 52}, 128, 512, Color{0.34f, 0.34f, 0.36f, 1}, std::move(m));
}

// The runway, 30 x 400 m along Z centred at (25, 60) (u = x - 10, v = z + 140), in one repeat:
// edge lines, centre dashes, threshold bars and touchdown marks at both ends.
engine::TextureRef runwayPaint() {
  const Color white{1, 1, 1, 1};
  std::vector<Paint> m;
  const auto mark = [&](float x, float z, float width, float length) {
    const vec2 c(x - 10, z + 140), h(width / 2, length / 2);
    m.push_back({c - h, c + h, white});
  };
  for (float x : {11.0f, 39.0f}) mark(x, 60, 0.4f, 400);
  for (int i = 0; i < 18; ++i) mark(25, -110.0f + static_cast<float>(i) * 20, 0.9f, 9);
  for (float end : {-136.0f, 256.0f})
    for (int k = 0; k < 8; ++k)
      for (float side : {-1.0f, 1.0f}) mark(25 + side * (2.0f + static_cast<float>(k) * 1.5f), end, 0.9f, 14);
  for (float z : {-100.0f, 220.0f})
    for (float side : {-1.0f, 1.0f}) mark(25 + side * 6.0f, z, 3, 22);
  return engine::textures::paintedAsphalt("runway", {30, 400}, 128, 512, Color{0.34f, 0.34f, 0.35f, 1}, std::move(m));
}

/// Lays a painted texture over a ground plane whose uvs run in metres, `metres` to a repeat.
GameObject* paintOn(GameObject* plane, const engine::TextureRef& paint, vec2 metres) {
  engine::Material& mat = plane->getComponent<engine::MeshRenderer>()->ownMaterial();
  mat.color = Color::white();
  mat.mainTexture = paint;
  mat.textureScale = vec2(1) / metres;
  return plane;
}

void atmosphere(Color ambient, bool fog, Color fogColor = Color::white(), float density = 0.004f) {
  engine::Sky::setAmbient(ambient);
  engine::Fog& f = engine::Sky::fog();
  f.enabled = fog;
  f.color = fogColor;
  f.density = density;
}

// [SECTION] Dressing shared by the places

namespace tex = engine::textures;

/// Puts one of the procedural textures under a shape's colour, `repeat` times per unit on boxes
/// (their faces get uvs in world units, from a box mesh made once per size) and per uv unit on
/// the other shapes. A box standing upright on the ground is darker towards its foot.
GameObject* textureOf(GameObject* go, const engine::TextureRef& texture, float repeat) {
  if (auto* r = go ? go->getComponent<engine::MeshRenderer>() : nullptr) {
    if (r->mesh && r->mesh->name() == "box") {
      const vec3 size = r->mesh->bounds().size(), at = go->transform().localPosition(), turn = go->transform().localEulerAngles();
      const bool standing = std::abs(at.y - size.y / 2) < 0.05f && std::abs(turn.x) < 0.01f && std::abs(turn.z) < 0.01f;
      r->mesh = engine::sharedMesh(
          "box_in_units/" + engine::assetKey(size.x) + "/" + engine::assetKey(size.y) + "/" + engine::assetKey(size.z) +
              (standing ? "/standing" : ""),
          [size, standing] {
            engine::MeshRef m = engine::Mesh::box(size, true);
            if (standing) {
              engine::OcclusionBake bake;
              bake.groundY = -size.y / 2;
              bake.reach = std::min(4.0f, size.y);
              bake.strength = 0.55f;
              engine::bakeOcclusion(*m, bake);
            }
            return m;
          });
    }
    engine::Material& m = r->ownMaterial();
    m.mainTexture = texture;
    m.textureScale = engine::vec2(repeat);
  }
  return go;
}

/// Soft shadows under the props: one spot per prop object (by its footprint), in one mesh.
void shadowsUnder(GameObject& root, std::initializer_list<const char*> names, float strength = 0.42f) {
  std::vector<props::Shadow> spots;
  for (engine::Transform* child : root.transform().children()) {
    const std::string& n = child->gameObject().name();
    if (std::find_if(names.begin(), names.end(), [&](const char* k) { return n == k; }) == names.end()) continue;
    const vec3 p = child->localPosition(), s = child->localScale();
    const float r = n == "Pine" || n == "Tree" ? s.x * 0.28f : n == "Rock" ? s.x * 0.75f : n == "Crate" ? s.x * 0.95f : 0.6f;
    spots.push_back({p.x, p.z, r});
  }
  props::shadows(&root, spots, strength);
}

void range(GameObject& root) {
  atmosphere(Color{0.42f, 0.44f, 0.47f, 1}, true, Color{0.72f, 0.8f, 0.88f, 1}, 0.0025f);
  sun(&root, vec3(50, -30, 0), Color{1, 0.96f, 0.88f, 1});
  GameObject* land = props::terrain(&root, "Grass", 400, vec2(0, 40), vec2(30, 60), 14, Color{0.36f, 0.55f, 0.26f, 1},
                                    Color{0.42f, 0.52f, 0.3f, 1}, tex::grass(), 1);
  textureOf(ground(&root, "Lane", 14, 80, vec3(0, 0.01f, 38), Color{0.82f, 0.74f, 0.58f, 1}), tex::sand(), 0.25f);
  for (int side : {-1, 1}) {
    textureOf(box(&root, side < 0 ? "BermLeft" : "BermRight", vec3(4, 3, 80), vec3(side * 10.0f, 1.5f, 38), Color{0.55f, 0.42f, 0.3f, 1}),
              tex::rock(), 0.25f);
    for (int i = 0; i < 6; ++i)
      box(&root, "LanePost", vec3(0.2f, 1.2f, 0.2f), vec3(side * 7.5f, 0.6f, 10.0f + i * 10), Color{0.9f, 0.9f, 0.85f, 1});
  }
  textureOf(box(&root, "Backstop", vec3(24, 7, 2), vec3(0, 3.5f, 80), Color{0.55f, 0.42f, 0.3f, 1}), tex::wood(), 0.8f);
  textureOf(box(&root, "ShelterRoof", vec3(8, 0.2f, 4), vec3(0, 3.0f, -0.5f), Color{0.7f, 0.28f, 0.2f, 1}), tex::corrugated(), 0.6f);
  for (float x : {-3.8f, 3.8f})
    textureOf(box(&root, "ShelterPost", vec3(0.2f, 3.0f, 0.2f), vec3(x, 1.5f, 1.3f), Color{0.5f, 0.38f, 0.26f, 1}), tex::wood(), 0.8f);
  textureOf(box(&root, "Bench", vec3(2.4f, 0.9f, 0.7f), vec3(0, 0.45f, 0.9f), Color{0.6f, 0.44f, 0.28f, 1}), tex::wood(), 0.8f);
  Scatter s{21};
  for (int i = 0; i < 28; ++i) {
    const float side = i % 2 ? 1.0f : -1.0f;
    const vec3 at(side * s.range(18, 70), 0, s.range(-30, 130));
    if (i % 3) props::broadleaf(&root, at, s.range(7, 12), Color{0.28f, s.range(0.42f, 0.52f), 0.2f, 1});
    else props::pine(&root, at, s.range(8, 13), Color{0.16f, 0.34f, 0.18f, 1});
  }
  for (int i = 0; i < 6; ++i) props::crate(&root, vec3(-5.5f + (i % 3) * 0.9f, 0, 1.5f + (i / 3) * 0.9f), 0.8f, s.range(-10, 10));
  props::horizon(&root, 420, 45, Color{0.38f, 0.5f, 0.4f, 1}, 3);
  shadowsUnder(root, {"Tree", "Pine", "Crate"});
  props::shadeGround(root, land, 6);
}

void farm(GameObject& root) {
  atmosphere(Color{0.45f, 0.43f, 0.40f, 1}, true, Color{0.86f, 0.82f, 0.74f, 1}, 0.0025f);
  sun(&root, vec3(40, 30, 0), Color{1, 0.92f, 0.8f, 1});
  GameObject* land = props::terrain(&root, "Pasture", 400, vec2(0, 40), vec2(40, 40), 18, Color{0.42f, 0.58f, 0.27f, 1},
                                    Color{0.5f, 0.56f, 0.3f, 1}, tex::grass(), 2);
  textureOf(box(&root, "Barn", vec3(14, 8, 10), vec3(-22, 4, 46), Color{0.66f, 0.2f, 0.14f, 1}), tex::wood(), 0.3f);
  textureOf(box(&root, "BarnRoof", vec3(10.5f, 10.5f, 10.2f), vec3(-22, 8, 46), Color{0.36f, 0.34f, 0.33f, 1}, vec3(0, 0, 45)),
            tex::corrugated(), 0.3f);
  textureOf(cylinder(&root, "Silo", 2.5f, 14, vec3(-12, 7, 52), Color{0.8f, 0.8f, 0.78f, 1}), tex::corrugated(), 4);
  cone(&root, "SiloCap", 2.7f, 2.5f, vec3(-12, 14, 52), Color{0.5f, 0.5f, 0.55f, 1});
  props::fence(&root, vec3(-30, 0, 55), vec3(30, 0, 55));
  for (int i = 0; i < 5; ++i) props::hayBale(&root, vec3(14.0f + (i % 3) * 2.0f, (i / 3) * 1.6f, 30.0f + i), 90 + i * 7.0f);
  // The wagon the player stands on.
  textureOf(box(&root, "Wagon", vec3(3, 1.2f, 4), vec3(0, 0.8f, -4), Color{0.6f, 0.42f, 0.26f, 1}), tex::wood(), 0.8f);
  for (float x : {-1.5f, 1.5f})
    cylinder(&root, "Wheel", 0.5f, 0.15f, vec3(x, 0.5f, -4), Color{0.2f, 0.15f, 0.1f, 1});
  props::broadleaf(&root, vec3(25, 0, 60), 9, Color{0.24f, 0.44f, 0.2f, 1});
  props::broadleaf(&root, vec3(32, 0, 70), 11, Color{0.26f, 0.47f, 0.22f, 1});
  Scatter s{9};
  for (int i = 0; i < 16; ++i) props::broadleaf(&root, vec3(s.range(-90, 90), 0, s.range(75, 140)), s.range(8, 13), Color{0.26f, s.range(0.4f, 0.5f), 0.2f, 1});
  for (int i = 0; i < 4; ++i) props::barrel(&root, vec3(-13.0f + i * 0.7f, 0, 43), Color{0.45f, 0.3f, 0.2f, 1});
  props::horizon(&root, 420, 40, Color{0.42f, 0.52f, 0.36f, 1}, 5);
  shadowsUnder(root, {"Tree", "HayBale", "Barrel"});
  props::shadeGround(root, land, 6);
}

void canyon(GameObject& root) {
  atmosphere(Color{0.52f, 0.44f, 0.36f, 1}, true, Color{0.86f, 0.72f, 0.55f, 1}, 0.003f);
  sun(&root, vec3(60, 20, 0), Color{1, 0.9f, 0.75f, 1});
  GameObject* land = props::terrain(&root, "Sand", 400, vec2(10, 40), vec2(25, 60), 10, Color{0.86f, 0.68f, 0.46f, 1},
                                    Color{0.78f, 0.52f, 0.34f, 1}, tex::sand(), 3);
  Scatter s{7};
  for (int i = 0; i < 10; ++i) {
    const float z = 10.0f + i * 9.0f;
    const float h = s.range(14, 24);
    textureOf(box(&root, "WallWest", vec3(8, h, 10), vec3(-14 - s.range(0, 4), h / 2, z), Color{0.78f, 0.44f, 0.28f, 1},
                  vec3(0, s.range(-10, 10), 0)), tex::rock(), 0.15f);
    textureOf(box(&root, "WallEast", vec3(8, h, 10), vec3(34 + s.range(0, 4), h / 2, z), Color{0.74f, 0.4f, 0.26f, 1},
                  vec3(0, s.range(-10, 10), 0)), tex::rock(), 0.15f);
  }
  textureOf(box(&root, "Mesa", vec3(40, 18, 20), vec3(10, 9, 120), Color{0.8f, 0.5f, 0.32f, 1}), tex::rock(), 0.08f);
  textureOf(box(&root, "Ledge", vec3(4, 4.4f, 4), vec3(0, 2.2f, 0), Color{0.7f, 0.46f, 0.3f, 1}), tex::rock(), 0.3f);
  // Cacti and boulders along the canyon's walls, clear of the floor where the targets stand.
  const auto aside = [&](int i) { return i % 2 ? s.range(-10, -5) : s.range(25, 30); };
  for (int i = 0; i < 8; ++i) props::cactus(&root, vec3(aside(i), 0, s.range(8, 80)), s.range(2.2f, 3.4f), s.range(0, 360));
  for (int i = 0; i < 12; ++i)
    props::rock(&root, vec3(aside(i), 0, s.range(6, 90)), s.range(0.6f, 1.8f), s.range(0, 360), Color{0.78f, 0.52f, 0.36f, 1});
  props::horizon(&root, 380, 60, Color{0.74f, 0.48f, 0.34f, 1}, 7);
  shadowsUnder(root, {"Cactus", "Rock"});
  props::shadeGround(root, land, 6);
}

void rooftops(GameObject& root) {
  atmosphere(Color{0.46f, 0.47f, 0.5f, 1}, true, Color{0.72f, 0.76f, 0.82f, 1}, 0.0025f);
  sun(&root, vec3(35, -40, 0), Color{1, 0.97f, 0.92f, 1});
  textureOf(ground(&root, "Street", 500, 500, vec3(0), Color{0.3f, 0.3f, 0.32f, 1}), tex::asphalt(), 0.1f);
  textureOf(box(&root, "OwnBuilding", vec3(12, 20, 12), vec3(0, 10, -4), Color{0.66f, 0.6f, 0.55f, 1}), tex::concrete(), 0.2f);
  textureOf(box(&root, "Parapet", vec3(12, 0.8f, 0.3f), vec3(0, 20.4f, 1.9f), Color{0.56f, 0.5f, 0.46f, 1}), tex::concrete(), 0.2f);
  Scatter s{11};
  for (int i = 0; i < 26; ++i) {
    const float h = s.range(10, 34);
    const vec3 at(s.range(-70, 70), h / 2, s.range(40, 190));
    if (std::abs(at.x) < 16 && at.z < 170) continue;  // keep the line of fire open
    textureOf(box(&root, "Building", vec3(s.range(8, 16), h, s.range(8, 16)), at,
                  Color{s.range(0.5f, 0.75f), s.range(0.48f, 0.66f), s.range(0.46f, 0.7f), 1}), tex::concrete(), 0.15f);
    if (i % 3 == 0) props::barrel(&root, vec3(at.x, h, at.z), Color{0.45f, 0.32f, 0.22f, 1})->transform().setLocalScale(vec3(5));
    if (i % 4 == 1) cylinder(&root, "Antenna", 0.08f, 6, vec3(at.x + 2, h + 3, at.z), Color{0.7f, 0.7f, 0.72f, 1});
  }
  props::horizon(&root, 450, 70, Color{0.5f, 0.54f, 0.6f, 1}, 11);
}

void harbour(GameObject& root) {
  // Dusk: the sun low behind the cranes, the lamps lit, a warm haze over the water.
  atmosphere(Color{0.3f, 0.28f, 0.38f, 1}, true, Color{0.32f, 0.24f, 0.32f, 1}, 0.006f);
  sun(&root, vec3(8, 30, 0), Color{1, 0.55f, 0.32f, 1}, 0.75f);
  root.addComponent<engine::PlaceSky>()->sky = engine::SkyMaterial::preset("dusk");
  auto* water = ground(&root, "Water", 500, 500, vec3(0, -0.2f, 0), Color{0.1f, 0.16f, 0.26f, 1});
  textureOf(water, tex::sand(), 0.05f)->getComponent<engine::MeshRenderer>()->ownMaterial().specular = 0.7f;
  textureOf(box(&root, "Pier", vec3(4, 1.2f, 20), vec3(0, 0.4f, -6), Color{0.56f, 0.44f, 0.32f, 1}), tex::wood(), 0.5f);
  textureOf(box(&root, "Quay", vec3(120, 1.2f, 40), vec3(0, -0.6f, 50), Color{0.55f, 0.55f, 0.56f, 1}), tex::concrete(), 0.1f);
  Scatter s{3};
  for (int i = 0; i < 14; ++i) {
    const vec3 at(s.range(-50, 50), 0, s.range(58, 68));
    const Color paint{s.range(0.3f, 0.8f), s.range(0.2f, 0.5f), s.range(0.2f, 0.6f), 1};
    props::container(&root, at, s.range(-4, 4), paint)->setName("Container");
    if (i % 3 == 0) props::container(&root, at + vec3(0, 2.6f, 0), s.range(-4, 4), Color{paint.b, paint.r, paint.g, 1});
  }
  props::crane(&root, vec3(-30, 0, 72), 180);
  props::crane(&root, vec3(28, 0, 72), 180);
  for (int i = 0; i < 6; ++i) props::lampPost(&root, vec3(-25.0f + i * 10, 0, 31), -90);
  textureOf(box(&root, "BoatHull", vec3(5, 2, 14), vec3(-16, 0.6f, 20), Color{0.75f, 0.75f, 0.78f, 1}, vec3(0, 20, 0)), tex::metal(), 0.3f);
  box(&root, "BoatCabin", vec3(3, 2, 4), vec3(-16, 2.4f, 19), Color{0.9f, 0.9f, 0.9f, 1}, vec3(0, 20, 0));
  for (int i = 0; i < 8; ++i) props::barrel(&root, vec3(6.0f + (i % 4) * 0.7f, 0, 32.0f + (i / 4) * 0.7f), Color{0.2f, 0.3f, 0.5f, 1});
  props::horizon(&root, 460, 35, Color{0.16f, 0.14f, 0.2f, 1}, 13);
}

void forest(GameObject& root) {
  atmosphere(Color{0.3f, 0.36f, 0.3f, 1}, true, Color{0.5f, 0.58f, 0.5f, 1}, 0.008f);
  sun(&root, vec3(55, 10, 0), Color{1, 0.86f, 0.66f, 1}, 0.9f);
  GameObject* land = props::terrain(&root, "ForestFloor", 400, vec2(0, 30), vec2(45, 50), 16, Color{0.26f, 0.36f, 0.18f, 1},
                                    Color{0.3f, 0.4f, 0.2f, 1}, tex::grass(), 4);
  Scatter s{5};
  for (int i = 0; i < 70; ++i) {
    const vec3 at(s.range(-60, 60), 0, s.range(-40, 90));
    // A clearing around the player and along the line towards the targets.
    const vec3 look(-0.5f, 0, 0.866f);
    const float along = glm::dot(at, look);
    const float across = glm::length(at - look * along);
    if (glm::length(at) < 6 || (along > 0 && along < 60 && across < 9)) continue;
    const float h = s.range(7, 14);
    if (i % 4 == 0) props::broadleaf(&root, at, h * 0.8f, Color{0.22f, s.range(0.36f, 0.46f), 0.16f, 1});
    else props::pine(&root, at, h, Color{0.12f, s.range(0.3f, 0.4f), 0.16f, 1});
  }
  for (int i = 0; i < 10; ++i) props::rock(&root, vec3(s.range(-30, 30), 0, s.range(5, 60)), s.range(1, 2.6f), s.range(0, 360));
  props::horizon(&root, 400, 55, Color{0.2f, 0.3f, 0.22f, 1}, 17);
  shadowsUnder(root, {"Pine", "Tree", "Rock"}, 0.5f);
  props::shadeGround(root, land, 6);
}

void road(GameObject& root) {
  atmosphere(Color{0.44f, 0.45f, 0.45f, 1}, true, Color{0.75f, 0.8f, 0.85f, 1}, 0.002f);
  sun(&root, vec3(45, -20, 0), Color{1, 0.96f, 0.9f, 1});
  GameObject* land = props::terrain(&root, "Fields", 500, vec2(0, 50), vec2(90, 40), 20, Color{0.42f, 0.58f, 0.3f, 1},
                                    Color{0.38f, 0.5f, 0.28f, 1}, tex::grass(), 6);
  textureOf(sphere(&root, "Hill", 14, vec3(0, -4.1f, -2), Color{0.38f, 0.52f, 0.27f, 1}, vec3(1, 0.75f, 1)), tex::grass(), 2);
  paintOn(ground(&root, "Asphalt", 160, 52, vec3(0, 0.02f, 56), Color::white()), roadPaint(), {9, 52});
  for (int i = 0; i < 6; ++i)
    sphere(&root, "FarHill", 40, vec3(-150.0f + i * 60, -20, 200), Color{0.32f, 0.48f, 0.26f, 1}, vec3(1, 0.8f, 0.7f));
  Scatter s{13};
  for (int i = 0; i < 30; ++i) {
    const vec3 at(s.range(-120, 120), 0, s.range(90, 150));
    props::broadleaf(&root, at, s.range(8, 14), Color{0.26f, s.range(0.42f, 0.5f), 0.22f, 1});
  }
  for (int i = 0; i < 16; ++i) {
    const float x = -75.0f + i * 10;
    for (float z : {29.5f, 82.5f}) box(&root, "RoadPost", vec3(0.15f, 1.0f, 0.15f), vec3(x, 0.5f, z), Color{0.92f, 0.92f, 0.9f, 1});
  }
  props::horizon(&root, 480, 50, Color{0.36f, 0.5f, 0.32f, 1}, 19);
  props::shadeGround(root, land, 6);
}

// The airfield's own sky: the noon blue overhead paling into the haze the far country fades
// into, so that seen from the air the land meets the sky in one soft band of haze, not a flat
// grey strip under a blue edge. Below the horizon it stays haze where the land runs out.
engine::SkyMaterialRef hazeSky(Color haze) {
  auto sky = std::make_shared<engine::SkyMaterial>(*engine::SkyMaterial::preset("clear_day"));
  sky->name = "airfield_haze";
  sky->top = Color{0.13f, 0.34f, 0.72f, 1};
  sky->horizon = haze;
  sky->bottom = haze;
  sky->horizonSharpness = 2.0f;
  return sky;
}

void airfield(GameObject& root) {
  const Color haze{0.74f, 0.8f, 0.88f, 1};
  atmosphere(Color{0.46f, 0.48f, 0.52f, 1}, true, haze, 0.0011f);
  root.addComponent<engine::PlaceSky>()->sky = engine::MadeAssets::get<engine::SkyMaterial>("sky/airfield", [&] { return hazeSky(haze); });
  sun(&root, vec3(55, -35, 0), Color{1, 0.97f, 0.92f, 1});
  GameObject* land = props::terrain(&root, "Grass", 600, vec2(0, 60), vec2(120, 220), 25, Color{0.42f, 0.57f, 0.31f, 1},
                                    Color{0.4f, 0.52f, 0.3f, 1}, tex::grass(), 8);
  paintOn(ground(&root, "Runway", 30, 400, vec3(25, 0.02f, 60), Color::white()), runwayPaint(), {30, 400});
  for (int i = 0; i < 3; ++i) props::hangar(&root, vec3(-30, 0, 20.0f + i * 30), 0, vec3(24, 10, 20));
  textureOf(cylinder(&root, "Tower", 2, 16, vec3(-12, 8, -10), Color{0.88f, 0.88f, 0.85f, 1}), tex::concrete(), 1);
  box(&root, "TowerCab", vec3(6, 3, 6), vec3(-12, 17.5f, -10), Color{0.3f, 0.5f, 0.6f, 1});
  cylinder(&root, "WindsockPole", 0.1f, 6, vec3(6, 3, 4), Color{0.8f, 0.8f, 0.8f, 1});
  cone(&root, "Windsock", 0.4f, 2, vec3(6, 5.6f, 4), Color{1, 0.45f, 0.1f, 1});
  for (int i = 0; i < 5; ++i) props::barrel(&root, vec3(-16.0f + i * 0.7f, 0, 5), Color{0.6f, 0.15f, 0.1f, 1});
  // Seen from the air the land goes on to the haze: fields under and beyond the hills, out to
  // the flight view's far plane from anywhere in the flying area, and a far ridge all round.
  textureOf(ground(&root, "FarFields", 6400, 6400, vec3(0, -0.4f, 0), Color{0.4f, 0.53f, 0.3f, 1}), tex::grass(), 0.02f);
  props::horizon(&root, 1100, 130, Color{0.24f, 0.32f, 0.36f, 1}, 23);
  props::shadeGround(root, land, 6);
}

void archery(GameObject& root) {
  atmosphere(Color{0.45f, 0.46f, 0.45f, 1}, true, Color{0.76f, 0.84f, 0.9f, 1}, 0.003f);
  sun(&root, vec3(50, 25, 0), Color{1, 0.95f, 0.86f, 1});
  GameObject* land = props::terrain(&root, "Lawn", 300, vec2(0, 25), vec2(35, 40), 12, Color{0.38f, 0.62f, 0.3f, 1},
                                    Color{0.4f, 0.55f, 0.3f, 1}, tex::grass(), 10);
  box(&root, "ShootingLine", vec3(20, 0.02f, 0.3f), vec3(0, 0.02f, 1), Color{0.96f, 0.96f, 0.96f, 1});
  for (int i = 0; i < 8; ++i) {
    const float x = -21.0f + i * 6.0f;
    cylinder(&root, "FlagPole", 0.06f, 6, vec3(x, 3, 45), Color{0.8f, 0.8f, 0.8f, 1});
    box(&root, "Flag", vec3(1.4f, 0.9f, 0.02f), vec3(x + 0.7f, 5.4f, 45), i % 2 ? Color{0.85f, 0.2f, 0.2f, 1} : Color{0.2f, 0.35f, 0.8f, 1});
  }
  for (float x : {-14.0f, 14.0f}) {
    cone(&root, "Tent", 3, 3.5f, vec3(x, 0, 6), Color{0.95f, 0.92f, 0.85f, 1});
  }
  props::broadleaf(&root, vec3(-20, 0, 30), 10, Color{0.27f, 0.5f, 0.24f, 1});
  props::broadleaf(&root, vec3(22, 0, 34), 12, Color{0.24f, 0.47f, 0.22f, 1});
  Scatter s{15};
  for (int i = 0; i < 18; ++i) props::broadleaf(&root, vec3(s.range(-80, 80), 0, s.range(60, 110)), s.range(8, 13), Color{0.26f, s.range(0.42f, 0.52f), 0.22f, 1});
  props::horizon(&root, 360, 40, Color{0.4f, 0.54f, 0.38f, 1}, 29);
  shadowsUnder(root, {"Tree"});
  props::shadeGround(root, land, 6);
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
