#include "game/scenes/TargetKit.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>

#include "engine/core/MadeAssets.h"
#include "engine/platform/Paths.h"
#include "game/scenes/GlassShards.h"

namespace {

using engine::AnimationClip;
using engine::Color;
using engine::vec2;
using engine::vec3;
using Prop = AnimationClip::Property;

constexpr float kTau = 2 * std::numbers::pi_v<float>;
constexpr int kRate = 22050;

// [SECTION] Sounds

// Scales so the loudest sample reaches `peak`.
void normalise(std::vector<float>& s, float peak) {
  float m = 0;
  for (float v : s) m = std::max(m, std::abs(v));
  if (m > 0)
    for (float& v : s) v *= peak / m;
}

// Hands clapping for about three seconds: short bright bursts a little irregular in time and
// strength, as one person claps.
std::vector<float> clapSamples() {
  std::mt19937 rng(11);
  std::uniform_real_distribution<float> u(-1, 1);
  std::vector<float> s(static_cast<std::size_t>(2.8f * kRate), 0.0f);
  float t = 0.02f;
  while (t < 2.6f) {
    const auto start = static_cast<std::size_t>(t * kRate);
    const float gain = 0.75f + 0.25f * u(rng);
    // Band-passed noise: the difference of two low passes, about 800 Hz to 3 kHz.
    float lo = 0, hi = 0;
    for (std::size_t i = 0; i < static_cast<std::size_t>(0.09f * kRate) && start + i < s.size(); ++i) {
      const float k = static_cast<float>(i) / kRate;
      const float env = std::min(1.0f, k / 0.002f) * std::exp(-k * 55);
      const float n = u(rng);
      hi += (n - hi) * 0.55f;
      lo += (n - lo) * 0.2f;
      s[start + i] += (hi - lo) * env * gain;
    }
    t += 0.27f + 0.04f * u(rng);
  }
  normalise(s, 0.7f);
  return s;
}
engine::AudioClipRef clapping() { return engine::AudioClip::made("clap", kRate, clapSamples); }

// Slow breathing behind the scope, made to loop: a soft inhale, a pause, a longer exhale.
std::vector<float> breathSamples() {
  std::mt19937 rng(17);
  std::uniform_real_distribution<float> u(-1, 1);
  const float length = 4.2f;
  std::vector<float> s(static_cast<std::size_t>(length * kRate));
  float a = 0, b = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const float t = static_cast<float>(i) / kRate;
    float env = 0, cutoff = 0.05f;
    if (t < 1.5f) {
      env = std::sin(std::numbers::pi_v<float> * t / 1.5f);  // in
      cutoff = 0.09f;
    } else if (t > 1.9f && t < 3.8f) {
      env = 0.8f * std::sin(std::numbers::pi_v<float> * (t - 1.9f) / 1.9f);  // out, lower
      cutoff = 0.05f;
    }
    a += (u(rng) - a) * cutoff;
    b += (a - b) * cutoff;
    s[i] = b * env * env;
  }
  normalise(s, 0.35f);
  return s;
}
engine::AudioClipRef breathing() { return engine::AudioClip::made("breath", kRate, breathSamples); }

engine::AudioClipRef voice(const std::string& file) {
  return engine::AudioClip::loadWav(engine::Paths::assetsDir() + "/audio/" + file + ".wav");
}

// [SECTION] Bottles

// Profiles (radius, height) of the bottle shapes, for a bottle `h` tall and `r` wide, with a
// paper label band between `labelLo` and `labelHi` (fractions of the height; none when equal).
struct Shape {
  std::vector<vec2> profile;
  float labelLo = 0, labelHi = 0;
  Color label;
};

Shape wineShape(float h, float r) {
  return {{{r * 0.85f, 0},        {r * 0.97f, h * 0.012f}, {r, h * 0.04f},         {r, h * 0.24f},
           {r * 1.01f, h * 0.245f}, {r * 1.01f, h * 0.5f},  {r, h * 0.505f},         {r, h * 0.58f},
           {r * 0.93f, h * 0.65f}, {r * 0.72f, h * 0.7f},  {r * 0.45f, h * 0.74f},  {r * 0.34f, h * 0.79f},
           {r * 0.31f, h * 0.93f}, {r * 0.37f, h * 0.935f}, {r * 0.37f, h * 0.99f}, {r * 0.3f, h}},
          0.244f, 0.506f, Color{0.93f, 0.88f, 0.74f, 1}};
}

Shape beerShape(float h, float r) {
  r *= 0.9f;
  return {{{r * 0.86f, 0},        {r * 0.98f, h * 0.015f}, {r, h * 0.05f},          {r, h * 0.2f},
           {r * 1.01f, h * 0.205f}, {r * 1.01f, h * 0.42f}, {r, h * 0.425f},         {r, h * 0.5f},
           {r * 0.9f, h * 0.58f},  {r * 0.6f, h * 0.67f},  {r * 0.4f, h * 0.76f},   {r * 0.36f, h * 0.92f},
           {r * 0.42f, h * 0.93f}, {r * 0.42f, h * 0.98f}, {r * 0.34f, h}},
          0.204f, 0.426f, Color{0.85f, 0.2f, 0.15f, 1}};
}

Shape sodaShape(float h, float r) {
  return {{{r * 0.8f, 0},          {r * 0.95f, h * 0.02f}, {r, h * 0.08f},       {r * 0.84f, h * 0.3f},
           {r * 0.96f, h * 0.45f}, {r * 0.9f, h * 0.6f},   {r * 0.6f, h * 0.75f}, {r * 0.38f, h * 0.86f},
           {r * 0.36f, h * 0.94f}, {r * 0.42f, h * 0.945f}, {r * 0.42f, h * 0.99f}, {r * 0.34f, h}},
          0, 0, {}};
}

// A lathe of the profile whose vertices carry the glass tint, and the label's colour inside its
// band; its stand-ins for bottles far off have half and a quarter of the segments round, the
// whole profile (so the label's band keeps its rings), painted the same way.
engine::MeshRef bottleMesh(const Shape& shape, Color glass, const std::string& name) {
  const auto paint = [shape, glass](engine::Mesh& mesh) {
    const float h = TargetKit::kBottleHeight;
    mesh.colors.assign(mesh.positions.size(), glass);
    if (shape.labelHi > shape.labelLo)
      for (std::size_t i = 0; i < mesh.positions.size(); ++i) {
        const float y = mesh.positions[i].y / h;
        if (y > shape.labelLo && y < shape.labelHi) mesh.colors[i] = shape.label;
      }
    mesh.markChanged();  // (which drops the stand-ins a painted mesh no longer matches)
  };
  constexpr int kSegments = 20;
  auto mesh = engine::Mesh::lathe(shape.profile, kSegments, name);
  paint(*mesh);
  mesh->setLodRecipe([shape, paint, name] {
    float radius = 0;
    for (const engine::vec2& q : shape.profile) radius = std::max(radius, q.x);
    std::vector<engine::Mesh::Lod> coarser;
    for (int s = kSegments / 2; s >= 5; s /= 2) {
      auto m = engine::Mesh::lathe(shape.profile, s, name);
      paint(*m);
      coarser.push_back({std::move(m), radius * (1 - std::cos(std::numbers::pi_v<float> / static_cast<float>(s))) * 1.5f});
    }
    return coarser;
  });
  return mesh;
}

// Curved, irregular pieces of a bottle's wall, a few centimetres across.
std::vector<engine::MeshRef> shardMeshes() {
  std::mt19937 rng(23);
  std::uniform_real_distribution<float> u(0, 1);
  std::vector<engine::MeshRef> out;
  for (int k = 0; k < 8; ++k) {
    const int corners = 4 + k % 3;
    std::vector<vec3> p{vec3(0)};
    std::vector<std::uint32_t> idx;
    for (int c = 0; c < corners; ++c) {
      const float a = kTau * (static_cast<float>(c) + 0.6f * u(rng)) / static_cast<float>(corners);
      const float rr = 0.012f + 0.022f * u(rng);
      const float x = rr * std::cos(a), y = rr * std::sin(a) * (k < 4 ? 1.6f : 0.9f);
      p.emplace_back(x, y, -x * x / (2 * TargetKit::kBottleRadius));  // the wall's curve
    }
    for (int c = 0; c < corners; ++c) {
      idx.push_back(0);
      idx.push_back(static_cast<std::uint32_t>(1 + c));
      idx.push_back(static_cast<std::uint32_t>(1 + (c + 1) % corners));
    }
    out.push_back(engine::Mesh::fromTriangles(p, idx, {}, {}, {}, "shard" + std::to_string(k)));
  }
  return out;
}

// [SECTION] The archery face

engine::MeshRef archeryFaceMesh() {
  const Color gold{1.0f, 0.82f, 0.12f, 1}, red{0.86f, 0.12f, 0.1f, 1}, blue{0.12f, 0.42f, 0.82f, 1},
      black{0.07f, 0.07f, 0.08f, 1}, white{0.96f, 0.95f, 0.9f, 1}, line{0.15f, 0.12f, 0.1f, 1},
      straw{0.8f, 0.69f, 0.45f, 1};
  // The scoring radii, with thin dark lines on the boundaries a hit is judged by.
  const std::vector<engine::TargetRing> rings{
      {0.08f, line},  {0.41f, gold},  {0.43f, line}, {0.94f, red},  {0.96f, line}, {1.57f, blue},
      {1.59f, line},  {2.26f, black}, {2.76f, white}, {2.78f, line}, {TargetKit::kFaceRadius, straw}};
  return engine::Mesh::ringTarget(TargetKit::kFaceRadius, TargetKit::kFaceThickness, rings, 64);
}

// [SECTION] The bystander

engine::MeshRef profileMesh(std::vector<vec2> profile, const std::string& name) {
  return engine::Mesh::lathe(profile, 16, name);
}

// Walking: legs swing from the hips and bend at the knee on the way forward, arms swing
// against them, the body bobs twice a stride.
engine::AnimationClipRef walkClip() {
  auto c = std::make_shared<AnimationClip>("walk", 1.2f, engine::WrapMode::Loop);
  const float T = c->length;
  for (int i = 0; i <= 4; ++i) {
    const float t = T * static_cast<float>(i) / 4;
    const float s = std::sin(kTau * static_cast<float>(i) / 4);
    const float legL = -24 * s, legR = 24 * s;
    const float shinL = s > 0 ? 0 : 30 * -s, shinR = s < 0 ? 0 : 30 * s;
    c->key("Model/LegL", Prop::Rotation, t, vec3(legL, 0, 0));
    c->key("Model/LegR", Prop::Rotation, t, vec3(legR, 0, 0));
    c->key("Model/LegL/ShinL", Prop::Rotation, t, vec3(shinL, 0, 0));
    c->key("Model/LegR/ShinR", Prop::Rotation, t, vec3(shinR, 0, 0));
    // The feet stay nearly flat while the legs swing.
    c->key("Model/LegL/ShinL/ShoeL", Prop::Rotation, t, vec3(-0.8f * (legL + shinL), 0, 0));
    c->key("Model/LegR/ShinR/ShoeR", Prop::Rotation, t, vec3(-0.8f * (legR + shinR), 0, 0));
    c->key("Model/ArmL", Prop::Rotation, t, vec3(18 * s, 0, -6));
    c->key("Model/ArmR", Prop::Rotation, t, vec3(-18 * s, 0, 6));
    c->key("Model/ArmL/ForearmL", Prop::Rotation, t, vec3(-15, 0, 0));
    c->key("Model/ArmR/ForearmR", Prop::Rotation, t, vec3(-15, 0, 0));
    c->key("Model", Prop::Position, t, vec3(0, i % 2 ? 0.0f : 0.025f, 0));
  }
  return c;
}

// Clapping: both arms forward, elbows bent, the hands meeting and parting three times a second.
engine::AnimationClipRef clapClip() {
  auto c = std::make_shared<AnimationClip>("clapping", 0.54f, engine::WrapMode::Loop);
  const float T = c->length;
  for (int i = 0; i <= 4; ++i) {
    const float t = T * static_cast<float>(i) / 4;
    const bool together = i % 2 == 1;
    c->key("Model/ArmL", Prop::Rotation, t, vec3(-62, together ? 34.0f : 14.0f, 0));
    c->key("Model/ArmR", Prop::Rotation, t, vec3(-62, together ? -34.0f : -14.0f, 0));
    c->key("Model/ArmL/ForearmL", Prop::Rotation, t, vec3(-38, together ? 22.0f : 8.0f, 0));
    c->key("Model/ArmR/ForearmR", Prop::Rotation, t, vec3(-38, together ? -22.0f : -8.0f, 0));
    c->key("Model/LegL", Prop::Rotation, t, vec3(0));
    c->key("Model/LegR", Prop::Rotation, t, vec3(0));
    c->key("Model/LegL/ShinL", Prop::Rotation, t, vec3(0));
    c->key("Model/LegR/ShinR", Prop::Rotation, t, vec3(0));
    c->key("Model/LegL/ShinL/ShoeL", Prop::Rotation, t, vec3(0));
    c->key("Model/LegR/ShinR/ShoeR", Prop::Rotation, t, vec3(0));
    c->key("Model", Prop::Position, t, vec3(0, together ? 0.012f : 0.0f, 0));
  }
  return c;
}

// Death: the arms fly up, the knees give, and the body goes down on its back along the
// capsule it then lies on (local z, at the capsule's height).
engine::AnimationClipRef deathClip() {
  auto c = std::make_shared<AnimationClip>("death", 0.7f, engine::WrapMode::ClampForever);
  c->key("Model", Prop::Rotation, 0, vec3(0)).key("Model", Prop::Rotation, 0.25f, vec3(-25, 0, 0));
  c->key("Model", Prop::Rotation, 0.7f, vec3(-90, 0, 0));
  c->key("Model", Prop::Position, 0, vec3(0)).key("Model", Prop::Position, 0.7f, vec3(0, 0.95f, 0.8f));
  c->key("Model/ArmL", Prop::Rotation, 0, vec3(0)).key("Model/ArmL", Prop::Rotation, 0.35f, vec3(-150, 0, -30));
  c->key("Model/ArmR", Prop::Rotation, 0, vec3(0)).key("Model/ArmR", Prop::Rotation, 0.35f, vec3(-150, 0, 30));
  c->key("Model/ArmL", Prop::Rotation, 0.7f, vec3(-170, 0, -50));
  c->key("Model/ArmR", Prop::Rotation, 0.7f, vec3(-170, 0, 50));
  c->key("Model/LegL", Prop::Rotation, 0, vec3(0)).key("Model/LegL", Prop::Rotation, 0.7f, vec3(-12, 0, -8));
  c->key("Model/LegR", Prop::Rotation, 0, vec3(0)).key("Model/LegR", Prop::Rotation, 0.7f, vec3(-4, 0, 8));
  c->key("Model/LegL/ShinL", Prop::Rotation, 0, vec3(0)).key("Model/LegL/ShinL", Prop::Rotation, 0.35f, vec3(40, 0, 0));
  c->key("Model/LegL/ShinL", Prop::Rotation, 0.7f, vec3(10, 0, 0));
  return c;
}

}  // namespace

const TargetKit& TargetKit::shared() {
  return *engine::MadeAssets::get<TargetKit>("targets/kit", [] { return std::shared_ptr<TargetKit>(new TargetKit()); });
}

const TargetKit::Bottle& TargetKit::bottle(const std::string& glass) const {
  if (glass == "brown") return bottles[1];
  if (glass == "clear") return bottles[2];
  return bottles[0];
}

TargetKit::TargetKit() {
  // Bottles: green wine, brown beer, clear soda; the glass tint rides on the vertex colours so
  // the labels stay opaque, and the material carries the see-through and the shine.
  const float h = kBottleHeight, r = kBottleRadius;
  const std::vector<engine::MeshRef> shards = shardMeshes();
  const struct {
    const char* name;
    Shape shape;
    Color tint;
  } looks[] = {{"green", wineShape(h, r), {0.18f, 0.55f, 0.24f, 0.62f}},
               {"brown", beerShape(h, r), {0.5f, 0.27f, 0.08f, 0.72f}},
               {"clear", sodaShape(h, r), {0.82f, 0.93f, 0.96f, 0.36f}}};
  for (const auto& look : looks) {
    Bottle b;
    b.mesh = bottleMesh(look.shape, look.tint, std::string("bottle_") + look.name);
    b.glass = engine::Material::makeGlass(Color::white(), std::string("Glass_") + look.name);
    b.glass->specular = 0.9f;
    // A faint glow of the glass's own colour keeps a bottle readable at dusk and in shade.
    b.glass->emission = Color{look.tint.r * 0.22f, look.tint.g * 0.22f, look.tint.b * 0.22f, 1};
    auto shardGlass = engine::Material::makeGlass(look.tint, std::string("Shard_") + look.name);
    shardGlass->doubleSided = true;
    shardGlass->specular = 1;
    b.shattered = makeShatteredBottle(std::string("Shattered_") + look.name, shards, shardGlass, look.tint);
    bottles.push_back(std::move(b));
  }

  archeryFace = archeryFaceMesh();
  archeryMaterial = engine::Material::makeLit(Color::white(), "ArcheryFace");
  wood = engine::Material::makeLit(Color{0.55f, 0.37f, 0.2f, 1}, "TargetWood");
  plank = engine::Mesh::box(vec3(1));

  Figure& f = figure;
  f.head = engine::Mesh::sphere(0.112f, 20, 14);
  f.hair = engine::Mesh::sphere(0.12f, 20, 14);
  f.eye = engine::Mesh::sphere(0.014f, 8, 6);
  f.ponytail = engine::Mesh::capsule(0.038f, 0.24f, 10);
  f.torso = profileMesh({{0.115f, 0}, {0.13f, 0.12f}, {0.145f, 0.27f}, {0.13f, 0.42f}, {0.06f, 0.47f}}, "torso");
  f.dress = profileMesh({{0.27f, 0}, {0.2f, 0.22f}, {0.135f, 0.42f}, {0.12f, 0.45f}}, "skirt");
  f.upperArm = engine::Mesh::capsule(0.046f, 0.31f, 10);
  f.forearm = engine::Mesh::capsule(0.035f, 0.28f, 10);
  f.hand = engine::Mesh::sphere(0.038f, 10, 8);
  f.thigh = engine::Mesh::capsule(0.058f, 0.44f, 10);
  f.shin = engine::Mesh::capsule(0.046f, 0.46f, 10);
  f.shoe = engine::Mesh::box(vec3(0.085f, 0.06f, 0.2f));
  f.skin = engine::Material::makeLit(Color{0.93f, 0.76f, 0.62f, 1}, "Skin");
  f.hairColour = engine::Material::makeLit(Color{0.36f, 0.2f, 0.1f, 1}, "Hair");
  f.eyes = engine::Material::makeLit(Color{0.12f, 0.08f, 0.06f, 1}, "Eyes");
  f.top = engine::Material::makeLit(Color{0.96f, 0.94f, 0.88f, 1}, "Blouse");
  f.skirt = engine::Material::makeLit(Color{0.85f, 0.28f, 0.36f, 1}, "Skirt");
  f.legs = f.skin;
  f.shoes = engine::Material::makeLit(Color{0.22f, 0.14f, 0.1f, 1}, "Shoes");
  f.walk = walkClip();
  f.clap = clapClip();
  f.death = deathClip();

  glass = engine::AudioClip::glassBreak(7, "glass_break");
  clap = clapping();
  breath = breathing();
  wind = engine::AudioClip::wind(6, "wind");
  cry = voice("girl_cry");
  for (const char* line : {"praise_great_shot", "praise_nice", "praise_excellent", "praise_wow", "praise_well_done",
                           "praise_bravo"})
    if (auto clip = voice(line)) praise.push_back(std::move(clip));
  const char* calls[5] = {"points_ten", "points_eight", "points_six", "points_four", "points_two"};
  for (std::size_t i = 0; i < points.size(); ++i) points[i] = voice(calls[i]);

  // The kit's meshes are shared by every level and never change: drawn, each is held once (in GL).
  std::vector<engine::MeshRef> meshes = {archeryFace, plank,     f.head,  f.hair,  f.eye,  f.ponytail, f.torso,
                                         f.dress,     f.upperArm, f.forearm, f.hand, f.thigh, f.shin,     f.shoe};
  meshes.insert(meshes.end(), shards.begin(), shards.end());
  for (const Bottle& b : bottles) meshes.push_back(b.mesh);
  for (const engine::MeshRef& m : meshes)
    if (m) m->seal();
}
