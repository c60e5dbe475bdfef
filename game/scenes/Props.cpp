#include "game/scenes/Props.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/MadeAssets.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Noise.h"
#include "engine/render/Occlusion.h"
#include "engine/render/ProceduralTextures.h"

namespace props {
namespace {

using engine::Mesh;
using engine::MeshRef;
namespace tex = engine::textures;
constexpr float kPi = std::numbers::pi_v<float>;

template <class Make>
MeshRef cached(const std::string& key, Make&& make) {
  return engine::sharedMesh("props/" + key, std::forward<Make>(make));
}

glm::mat4 at(vec3 p, vec3 euler = vec3(0), vec3 scale = vec3(1)) { return engine::poseMatrix(p, euler, scale); }

GameObject* group(GameObject* parent, const std::string& name, vec3 pos, float yaw = 0, vec3 scale = vec3(1)) {
  GameObject* go = GameObject::create(name, parent ? &parent->transform() : nullptr);
  go->transform().setLocalPosition(pos);
  go->transform().setLocalEulerAngles({0, yaw, 0});
  go->transform().setLocalScale(scale);
  return go;
}

GameObject* piece(GameObject* parent, const std::string& name, MeshRef mesh, engine::MaterialRef material,
                  vec3 pos = vec3(0), vec3 euler = vec3(0), vec3 scale = vec3(1)) {
  GameObject* go = GameObject::create(name, &parent->transform());
  go->transform().setLocalPosition(pos);
  go->transform().setLocalEulerAngles(euler);
  go->transform().setLocalScale(scale);
  go->addComponent<engine::MeshRenderer>(std::move(mesh), std::move(material));
  return go;
}

std::vector<vec2> ring(float r, int n, float wobble = 0, int lobes = 0) {
  std::vector<vec2> c;
  for (int i = 0; i < n; ++i) {
    const float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(n);
    const float rr = r * (1 + (lobes ? wobble * std::cos(a * static_cast<float>(lobes)) : 0));
    c.push_back({rr * std::cos(a), rr * std::sin(a)});
  }
  return c;
}

// A sphere pushed in and out by noise of its own surface (the same point always moves the
// same way, so the lathe's seam stays closed), normals made again.
MeshRef lumpyMesh(float radius, float roughness, std::uint32_t seed, int segments, int rings) {
  MeshRef m = Mesh::sphere(radius, segments, rings);
  for (vec3& p : m->positions) {
    const vec3 d = glm::length(p) > 0 ? glm::normalize(p) : vec3(0, 1, 0);
    const float n = engine::fractalNoise(vec2(d.x * 1.7f + d.y * 0.9f, d.z * 1.7f - d.y * 1.1f) * 1.6f, 3, seed);
    p = d * radius * (1 + roughness * (n - 0.5f) * 2);
  }
  m->recalculateNormals();
  m->markChanged();
  return m;
}

// The lumpy sphere with stand-ins of about half the segments and rings each time (the same
// noise, sampled more coarsely), each as far off as its farthest stray vertex of the full one.
MeshRef lumpy(float radius, float roughness, std::uint32_t seed, int segments = 9, int rings = 6) {
  MeshRef m = lumpyMesh(radius, roughness, seed, segments, rings);
  m->setLodRecipe([radius, roughness, seed, segments, rings, full = std::weak_ptr<Mesh>(m)] {
    std::vector<Mesh::Lod> out;
    const MeshRef fine = full.lock();
    for (int s = segments, r = rings; fine && (s > 4 || r > 3);) {
      s = std::max(4, s * 2 / 3), r = std::max(3, r * 2 / 3);
      MeshRef coarse = lumpyMesh(radius, roughness, seed, s, r);
      const float error = engine::strayOf(*fine, *coarse);
      out.push_back({std::move(coarse), std::max(error, out.empty() ? 0.0f : out.back().error * 1.01f)});
    }
    return out;
  });
  return m;
}

Color shade(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

// A prop's mesh, made in its own space, shaded once by its own hollows and overhangs, the
// ground at `groundY` (none: no ground) and the other pieces given, within `reach` of its
// units: darker low, in corners and under what hangs over it.
MeshRef occluded(MeshRef mesh, float reach, std::optional<float> groundY = 0.0f, std::span<const engine::Occluder> others = {},
                 int rays = 16) {
  engine::OcclusionBake bake;
  bake.reach = reach;
  bake.rays = rays;
  bake.groundY = groundY;
  bake.strength = 0.55f;
  engine::bakeOcclusion(*mesh, bake, others);
  return mesh;
}

// Ground height: 0 inside the flat rectangle, rising over 45 units outside it into noisy hills.
float hillHeight(float x, float z, vec2 centre, vec2 flat, float hills, std::uint32_t seed) {
  const vec2 out = glm::max(glm::abs(vec2(x, z) - centre) - flat, vec2(0));
  const float t = std::clamp(glm::length(out) / 45.0f, 0.0f, 1.0f);
  return hills * t * t * (3 - 2 * t) * engine::fractalNoise(vec2(x, z) / 70.0f, 4, seed);
}

}  // namespace

engine::MaterialRef textured(Color color, const engine::TextureRef& texture, float repeat, const std::string& name) {
  auto m = engine::Material::makeLit(color, name);
  m->mainTexture = texture;
  m->textureScale = vec2(repeat);
  return m;
}

// [SECTION] Plants

GameObject* pine(GameObject* parent, vec3 pos, float height, Color needles) {
  GameObject* go = group(parent, "Pine", pos, pos.x * 37 + pos.z * 11, vec3(height));
  // Three tiers of boughs, each a drooping cone a little darker below, shading the trunk under them.
  const MeshRef crown = cached("pine_crown", [] {
    std::vector<Mesh::Part> parts;
    for (int t = 0; t < 3; ++t) {
      const float base = 0.2f + 0.24f * static_cast<float>(t), r = 0.26f - 0.065f * static_cast<float>(t);
      const std::vector<vec2> tier{{0.0f, -0.02f}, {r, 0.0f}, {r * 0.72f, 0.05f}, {0.0f, 0.42f - 0.05f * static_cast<float>(t)}};
      parts.push_back({Mesh::lathe(tier, 7), at({0, base, 0}, {0, 40.0f * static_cast<float>(t), 0}), shade(Color::white(), 0.8f + 0.1f * static_cast<float>(t))});
    }
    return occluded(Mesh::merge(parts, "pine_crown"), 0.12f);
  });
  static const std::vector<vec2> trunkProfile{{0.035f, 0}, {0.03f, 0.35f}, {0.012f, 0.8f}};
  piece(go, "Trunk", cached("pine_trunk", [&] {
          const engine::Occluder boughs[] = {{crown.get()}};
          return occluded(Mesh::lathe(trunkProfile, 7, "pine_trunk"), 0.12f, 0.0f, boughs);
        }),
        textured({0.42f, 0.3f, 0.2f, 1}, tex::bark(), 6, "Bark"));
  piece(go, "Crown", crown, textured(needles, tex::foliage(), 3, "Needles"));
  return go;
}

GameObject* broadleaf(GameObject* parent, vec3 pos, float height, Color leaves) {
  GameObject* go = group(parent, "Tree", pos, pos.x * 53 + pos.z * 7, vec3(height));
  const MeshRef crown = cached("broadleaf_crown", [] {
    std::vector<Mesh::Part> parts;
    const vec3 lumps[] = {{0, 0.7f, 0}, {0.17f, 0.64f, 0.05f}, {-0.15f, 0.66f, -0.06f}, {0.02f, 0.66f, 0.17f}, {-0.03f, 0.82f, -0.02f}};
    std::uint32_t seed = 1;
    for (const vec3& l : lumps) {
      const float r = l.y > 0.8f ? 0.17f : 0.22f;
      parts.push_back({lumpy(r, 0.25f, seed++), at(l), shade(Color::white(), 0.85f + 0.05f * static_cast<float>(seed % 3))});
    }
    return occluded(Mesh::merge(parts, "broadleaf_crown"), 0.12f);
  });
  const MeshRef trunk = cached("broadleaf_trunk", [&] {
    const vec3 stem[] = {{0, 0, 0}, {0, 0.3f, 0}, {0.03f, 0.5f, 0}};
    const vec3 branchA[] = {{0.01f, 0.42f, 0}, {0.1f, 0.55f, 0.02f}, {0.16f, 0.62f, 0.04f}};
    const vec3 branchB[] = {{0.0f, 0.45f, 0}, {-0.08f, 0.58f, -0.05f}, {-0.12f, 0.66f, -0.08f}};
    const float stemScale[] = {1, 0.8f, 0.55f}, branchScale[] = {0.5f, 0.35f, 0.15f};
    const std::vector<vec2> section = ring(0.045f, 7);
    const std::vector<Mesh::Part> parts{{Mesh::sweep(section, stem, stemScale)},
                                        {Mesh::sweep(section, branchA, branchScale)},
                                        {Mesh::sweep(section, branchB, branchScale)}};
    const engine::Occluder canopy[] = {{crown.get()}};
    return occluded(Mesh::merge(parts, "broadleaf_trunk"), 0.12f, 0.0f, canopy);
  });
  piece(go, "Trunk", trunk, textured({0.4f, 0.3f, 0.22f, 1}, tex::bark(), 6, "Bark"));
  piece(go, "Crown", crown, textured(leaves, tex::foliage(), 4, "Leaves"));
  return go;
}

GameObject* cactus(GameObject* parent, vec3 pos, float height, float yaw) {
  GameObject* go = group(parent, "Cactus", pos, yaw, vec3(height));
  const MeshRef mesh = cached("cactus", [] {
    // A ribbed column with two arms that bend upwards.
    const std::vector<vec2> ribs = ring(0.09f, 16, 0.1f, 8);
    const vec3 column[] = {{0, 0, 0}, {0, 0.8f, 0}, {0, 0.95f, 0}, {0, 1.0f, 0}};
    const float columnScale[] = {1, 1, 0.75f, 0};
    const vec3 armA[] = {{0, 0.38f, 0}, {0.16f, 0.42f, 0}, {0.2f, 0.5f, 0}, {0.2f, 0.68f, 0}, {0.2f, 0.72f, 0}};
    const vec3 armB[] = {{0, 0.52f, 0}, {-0.14f, 0.55f, 0}, {-0.17f, 0.62f, 0}, {-0.17f, 0.76f, 0}, {-0.17f, 0.8f, 0}};
    const float armScale[] = {0.6f, 0.6f, 0.6f, 0.55f, 0};
    const std::vector<Mesh::Part> parts{{Mesh::sweep(ribs, column, columnScale)},
                                        {Mesh::sweep(ribs, armA, armScale)},
                                        {Mesh::sweep(ribs, armB, armScale)}};
    return occluded(Mesh::merge(parts, "cactus"), 0.15f);
  });
  piece(go, "Body", mesh, textured({0.3f, 0.52f, 0.28f, 1}, tex::foliage(), 2, "Cactus"));
  return go;
}

// [SECTION] Stones and ground

GameObject* rock(GameObject* parent, vec3 pos, float size, float yaw, Color color) {
  const int variant = static_cast<int>(std::abs(pos.x * 3 + pos.z * 5)) % 3;
  GameObject* go = group(parent, "Rock", pos, yaw, vec3(size, size * 0.6f, size * 0.85f));
  piece(go, "Stone", cached("rock" + std::to_string(variant), [variant] {
          return occluded(lumpy(0.5f, 0.3f, 40u + static_cast<std::uint32_t>(variant), 14, 9), 0.35f, -0.15f);
        }),
        textured(color, tex::rock(), 1.5f, "Rock"), {0, 0.15f, 0});
  return go;
}

GameObject* terrain(GameObject* parent, const std::string& name, float size, vec2 centre, vec2 flat, float hills, Color low,
                    Color high, const engine::TextureRef& texture, std::uint32_t seed, bool solid) {
  const std::string key = "terrain/" + name + "/" + std::to_string(seed);
  const auto pieces = engine::MadeAssets::get<std::vector<MeshRef>>("props/" + key, [=] {
    const auto height = [=](float x, float z) { return hillHeight(x, z, centre, flat, hills, seed); };
    const auto colour = [=](vec3 p, vec3 n) {
      const float patches = engine::fractalNoise(vec2(p.x, p.z) / 9.0f, 3, seed + 7);
      const float k = std::clamp(p.y / std::max(hills, 0.01f), 0.0f, 1.0f);
      const float steep = std::clamp((0.9f - n.y) * 4, 0.0f, 1.0f);
      Color c{low.r + (high.r - low.r) * k, low.g + (high.g - low.g) * k, low.b + (high.b - low.b) * k, 1};
      c = shade(c, 0.82f + 0.3f * patches);
      // Steep slopes show bare earth.
      const Color earth{0.5f, 0.42f, 0.32f, 1};
      return Color{c.r + (earth.r - c.r) * steep * 0.6f, c.g + (earth.g - c.g) * steep * 0.6f, c.b + (earth.b - c.b) * steep * 0.6f, 1};
    };
    auto made = std::make_shared<std::vector<MeshRef>>(Mesh::gridPieces(size, size, 48, 4, height, colour, name));
    for (const MeshRef& m : *made) m->seal();
    return made;
  });
  // Drawn in pieces, so that the view draws only those in front of it, the far ones coarser.
  GameObject* go = GameObject::create(name, parent ? &parent->transform() : nullptr);
  const engine::MaterialRef look = textured(Color::white(), texture, 0.25f, name);
  for (const MeshRef& m : *pieces) GameObject::create("TerrainPiece", &go->transform())->addComponent<engine::MeshRenderer>(m, look);
  if (solid) {
    // The bullets meet a coarser copy of the same ground: a tenth of the triangles, so the
    // physics shape a rebuild makes stays cheap; inside the flat part both are exactly flat.
    const MeshRef coarse = cached(key + "/collision", [=] {
      return Mesh::grid(
          size, size, 16, [=](float x, float z) { return hillHeight(x, z, centre, flat, hills, seed); }, {}, name + "_collision");
    });
    const Mesh& shape = coarse->data();
    std::vector<int> indices(shape.indices.begin(), shape.indices.end());
    go->addComponent<engine::MeshCollider>()->setTriangles(shape.positions, std::move(indices));
  }
  return go;
}

namespace {

// The pose of `t` in the space of its ancestor `root`.
glm::mat4 poseIn(const engine::Transform& root, const engine::Transform& t) {
  glm::mat4 m = t.localMatrix();
  for (const engine::Transform* p = t.parent(); p && p != &root; p = p->parent()) m = p->localMatrix() * m;
  return m;
}

// Every opaque mesh of the place standing within `reach` of the ground, posed in the ground's space.
void gatherStanding(const engine::Transform& root, const engine::Transform& t, const GameObject& ground, const glm::mat4& toGround,
                    float reach, std::vector<engine::Occluder>& out) {
  for (const engine::Transform* child : t.children()) {
    const GameObject& go = child->gameObject();
    if (&go == &ground || go.name() == "Horizon" || go.name() == "Shadows") continue;
    const auto* r = go.getComponent<engine::MeshRenderer>();
    if (r && r->mesh && !(r->material && (r->material->transparent || r->material->unlit))) {
      const glm::mat4 m = toGround * poseIn(root, *child);
      const engine::Bounds& b = r->mesh->bounds();
      float low = 1e30f, high = -1e30f;
      for (int k = 0; k < 8; ++k) {
        const vec3 corner = b.center + b.extents * vec3(k & 1 ? 1 : -1, k & 2 ? 1 : -1, k & 4 ? 1 : -1);
        const float y = vec3(m * glm::vec4(corner, 1)).y;
        low = std::min(low, y), high = std::max(high, y);
      }
      // Flat surfaces laid on the ground (a lane, a runway, fields beyond) hide none of its sky.
      if (low < reach && high - low > 0.1f) out.push_back({r->mesh.get(), m});
    }
    gatherStanding(root, *child, ground, toGround, reach, out);
  }
}

}  // namespace

void shadeGround(GameObject& place, GameObject* ground, float reach, float strength) {
  auto* r = ground ? ground->getComponent<engine::MeshRenderer>() : nullptr;
  if (!r || !r->mesh) return;
  // Made once per place: the props stand where the place's builder always puts them.
  r->mesh = cached("ground_shade/" + place.name() + "/" + ground->name(), [&] {
    std::vector<engine::Occluder> standing;
    const glm::mat4 toGround = glm::inverse(poseIn(place.transform(), ground->transform()));
    gatherStanding(place.transform(), place.transform(), *ground, toGround, reach, standing);
    const Mesh& bare = r->mesh->data();
    MeshRef shaded = Mesh::fromTriangles(bare.positions, bare.indices, bare.normals, bare.uvs, bare.colors, bare.name());
    engine::OcclusionBake bake;
    bake.reach = reach;
    bake.strength = strength;
    bake.rays = 16;
    bake.self = false;  // its own hills shade it in the fog and the lighting already
    engine::bakeOcclusion(*shaded, bake, standing);
    return shaded;
  });
}

GameObject* horizon(GameObject* parent, float radius, float height, Color color, std::uint32_t seed) {
  const MeshRef mesh = cached("horizon/" + std::to_string(seed) + "/" + engine::assetKey(radius) + engine::assetKey(height), [=] {
    // A ribbon of hills all round, facing the middle; the foot sinks below the ground.
    const int n = 160;
    std::vector<vec3> p;
    std::vector<Color> c;
    std::vector<std::uint32_t> idx;
    for (int i = 0; i <= n; ++i) {
      const float a = 2 * kPi * static_cast<float>(i) / n;
      const vec3 dir(std::cos(a), 0, std::sin(a));
      const float crest = height * (0.35f + 0.65f * engine::fractalNoise(vec2(std::cos(a), std::sin(a)) * 3.0f + 5.0f, 4, seed));
      p.push_back(dir * radius + vec3(0, -8, 0));
      p.push_back(dir * radius + vec3(0, crest, 0));
      c.push_back(shade(color, 0.8f));
      c.push_back(shade(color, 1.1f));
    }
    for (int i = 0; i < n; ++i) {
      const auto b = static_cast<std::uint32_t>(2 * i);
      // Seen from the middle, counter-clockwise: foot, next foot, next crest; foot, next crest, crest.
      idx.insert(idx.end(), {b, b + 1, b + 3, b, b + 3, b + 2});
    }
    return Mesh::fromTriangles(std::move(p), std::move(idx), {}, {}, std::move(c), "horizon");
  });
  GameObject* go = GameObject::create("Horizon", parent ? &parent->transform() : nullptr);
  go->addComponent<engine::MeshRenderer>(mesh, engine::Material::makeLit(Color::white(), "Horizon"));
  return go;
}

GameObject* shadows(GameObject* parent, std::span<const Shadow> spots, float strength) {
  std::vector<Mesh::Part> parts;
  const MeshRef quad = cached("shadow_quad", [] { return Mesh::plane(2, 2, 1); });
  for (const Shadow& s : spots) parts.push_back({quad, at({s.x, 0.03f, s.z}, vec3(0), {s.radius, 1, s.radius})});
  MeshRef mesh = Mesh::merge(parts, "blob_shadows");
  // The plane's uvs run 0..2 over its width: bring them to 0..1 for the round shadow.
  for (vec2& uv : mesh->uvs) uv *= 0.5f;
  mesh->markChanged();
  auto mat = engine::Material::makeGlass(Color{0, 0, 0, strength}, "BlobShadow");
  mat->mainTexture = tex::blob();
  mat->specular = 0;  // no glassy rim: seen at a grazing angle it would fill the whole square
  GameObject* go = GameObject::create("Shadows", parent ? &parent->transform() : nullptr);
  go->addComponent<engine::MeshRenderer>(std::move(mesh), std::move(mat));
  return go;
}

// [SECTION] Farm and range

GameObject* crate(GameObject* parent, vec3 pos, float size, float yaw) {
  GameObject* go = group(parent, "Crate", pos, yaw, vec3(size));
  piece(go, "Box", cached("crate", [] { return occluded(Mesh::box(vec3(1)), 0.5f, -0.5f); }), textured({0.78f, 0.6f, 0.4f, 1}, tex::crate(), 1, "Crate"),
        {0, 0.5f, 0});
  return go;
}

GameObject* barrel(GameObject* parent, vec3 pos, Color paint) {
  GameObject* go = group(parent, "Barrel", pos, pos.x * 71);
  const MeshRef mesh = cached("barrel", [] {
    // Staves bulging at the middle, with raised hoops near both ends.
    const std::vector<vec2> profile{{0.27f, 0},    {0.29f, 0.02f}, {0.29f, 0.08f},  {0.3f, 0.1f},  {0.31f, 0.3f},
                                    {0.32f, 0.42f}, {0.32f, 0.48f}, {0.31f, 0.6f},   {0.3f, 0.78f}, {0.29f, 0.8f},
                                    {0.29f, 0.86f}, {0.27f, 0.88f}};
    return occluded(Mesh::lathe(profile, 16, "barrel"), 0.4f);
  });
  piece(go, "Body", mesh, textured(paint, tex::metal(), 1, "BarrelPaint"));
  return go;
}

GameObject* hayBale(GameObject* parent, vec3 pos, float yaw) {
  GameObject* go = group(parent, "HayBale", pos, yaw);
  const vec3 lift(0, 0.8f, 0), roll(0, 0, 90);
  piece(go, "Roll", cached("hay", [&] {
          const std::vector<vec2> profile{{0.7f, -0.6f}, {0.78f, -0.55f}, {0.8f, 0}, {0.78f, 0.55f}, {0.7f, 0.6f}};
          // The roll lies on its side: the ground is a plane across the lathe's axis.
          const MeshRef floor = Mesh::plane(6, 6, 1);
          const engine::Occluder ground[] = {{floor.get(), glm::inverse(at(lift, roll))}};
          return occluded(Mesh::lathe(profile, 18, "hay"), 0.6f, std::nullopt, ground);
        }),
        textured({0.9f, 0.77f, 0.42f, 1}, tex::sand(), 2, "Straw"), lift, roll);
  return go;
}

GameObject* fence(GameObject* parent, vec3 from, vec3 to, Color wood) {
  const vec3 d = to - from;
  const float length = std::max(0.5f, glm::length(vec2(d.x, d.z)));
  const int sections = std::max(1, static_cast<int>(std::round(length / 2.5f)));
  const float yaw = glm::degrees(std::atan2(d.x, d.z)) - 90;
  GameObject* go = group(parent, "Fence", from, yaw);
  const MeshRef mesh = cached("fence/" + std::to_string(sections) + "/" + engine::assetKey(length), [=] {
    std::vector<Mesh::Part> parts;
    const MeshRef post = Mesh::box({0.14f, 1.3f, 0.14f}), rail = Mesh::box({length, 0.1f, 0.05f});
    for (int i = 0; i <= sections; ++i)
      parts.push_back({post, at({length * static_cast<float>(i) / static_cast<float>(sections), 0.65f, 0}, {0, 0, (i % 2 ? 2.0f : -1.5f)})});
    for (float y : {0.55f, 1.05f}) parts.push_back({rail, at({length / 2, y, 0.09f}), shade(Color::white(), 1.08f)});
    return occluded(Mesh::merge(parts, "fence"), 0.4f);
  });
  piece(go, "Rails", mesh, textured(wood, tex::wood(), 1, "FenceWood"));
  return go;
}

// [SECTION] Harbour

GameObject* lampPost(GameObject* parent, vec3 pos, float yaw, float height) {
  GameObject* go = group(parent, "Lamp", pos, yaw);
  const MeshRef pole = cached("lamp_pole/" + engine::assetKey(height), [height] {
    const std::vector<vec2> profile{{0.14f, 0}, {0.12f, 0.3f}, {0.06f, 0.4f}, {0.05f, height}};
    const vec3 armPath[] = {{0, height - 0.05f, 0}, {0.3f, height + 0.25f, 0}, {0.8f, height + 0.3f, 0}, {1.0f, height + 0.2f, 0}};
    const std::vector<Mesh::Part> parts{{Mesh::lathe(profile, 10)},
                                        {Mesh::sweep(ring(0.04f, 8), armPath)},
                                        {Mesh::box({0.42f, 0.12f, 0.26f}), at({1.0f, height + 0.18f, 0})}};
    return occluded(Mesh::merge(parts, "lamp_pole"), 0.5f);
  });
  piece(go, "Pole", pole, textured({0.22f, 0.24f, 0.26f, 1}, tex::metal(), 1, "LampIron"));
  auto bulbMaterial = engine::Material::makeUnlit({1, 0.88f, 0.6f, 1}, "LampBulb");
  bulbMaterial->emission = {1, 0.8f, 0.5f, 1};
  piece(go, "Bulb", cached("lamp_bulb", [] { return Mesh::sphere(0.12f, 10, 6); }), bulbMaterial, {1.0f, height + 0.06f, 0});
  // The pool of warm light the lamp throws on the ground, and a halo round the bulb.
  auto pool = engine::Material::makeGlass({1, 0.75f, 0.4f, 0.4f}, "LampPool");
  pool->mainTexture = tex::glow();
  pool->unlit = true;
  piece(go, "LightPool", cached("lamp_pool", [] { return Mesh::plane(7, 7, 1); }), pool, {1.0f, 0.04f, 0});
  auto halo = engine::Material::makeGlass({1, 0.8f, 0.5f, 0.5f}, "LampHalo");
  halo->mainTexture = tex::glow();
  halo->unlit = true;
  halo->doubleSided = true;
  for (float turn : {0.0f, 90.0f})
    piece(go, "Halo", cached("lamp_halo", [] { return Mesh::quad(1.4f, 1.4f); }), halo, {1.0f, height + 0.02f, 0}, {0, turn, 0});
  return go;
}

GameObject* container(GameObject* parent, vec3 pos, float yaw, Color paint) {
  GameObject* go = group(parent, "Container", pos, yaw);
  auto mat = textured(paint, tex::corrugated(), 1, "ContainerPaint");
  mat->textureScale = {4, 1};
  piece(go, "Box", cached("container", [] { return occluded(Mesh::box({6.06f, 2.59f, 2.44f}), 1.5f, -1.3f); }), mat, {0, 1.3f, 0});
  return go;
}

GameObject* crane(GameObject* parent, vec3 pos, float yaw, Color paint) {
  GameObject* go = group(parent, "Crane", pos, yaw);
  const MeshRef frame = cached("crane", [] {
    std::vector<Mesh::Part> parts;
    const MeshRef leg = Mesh::box({0.35f, 22, 0.35f}), brace = Mesh::box({0.16f, 3.4f, 0.16f}), rung = Mesh::box({2.4f, 0.16f, 0.16f});
    for (float x : {-1.2f, 1.2f})
      for (float z : {-1.2f, 1.2f}) parts.push_back({leg, at({x, 11, z})});
    // Lattice: rungs every 2.4 m and diagonals between them on all four faces.
    for (int k = 0; k < 9; ++k) {
      const float y = 1.2f + 2.4f * static_cast<float>(k);
      for (int face = 0; face < 4; ++face) {
        const float turn = 90.0f * static_cast<float>(face);
        const glm::mat4 side = at(vec3(0), {0, turn, 0});
        parts.push_back({rung, side * at({0, y, 1.2f})});
        parts.push_back({brace, side * at({0, y + 1.2f, 1.2f}, {0, 0, 45})});
      }
    }
    // Jib forward, counter-jib back with its weight, cab under the slewing ring.
    parts.push_back({Mesh::box({1.4f, 1.2f, 30}), at({0, 22.6f, 7})});
    parts.push_back({Mesh::box({2.2f, 1.6f, 3}), at({0, 22.6f, -9.5f}), shade(Color::white(), 0.5f)});
    parts.push_back({Mesh::box({2.4f, 2.0f, 2.4f}), at({0, 21, 1.8f}), shade(Color::white(), 1.1f)});
    const vec3 cable[] = {{0, 22, 18}, {0, 14, 18}};
    parts.push_back({Mesh::sweep(ring(0.04f, 6), cable), glm::mat4(1.0f), shade(Color::white(), 0.25f)});
    parts.push_back({Mesh::box({0.5f, 0.7f, 0.5f}), at({0, 13.6f, 18}), shade(Color::white(), 0.3f)});
    // A lattice of thin bars: a few rays a corner show its shade as well as many.
    return occluded(Mesh::merge(parts, "crane"), 3.0f, 0.0f, {}, 8);
  });
  piece(go, "Frame", frame, textured(paint, tex::metal(), 0.5f, "CranePaint"));
  return go;
}

// [SECTION] Airfield

GameObject* hangar(GameObject* parent, vec3 pos, float yaw, vec3 size) {
  GameObject* go = group(parent, "Hangar", pos, yaw);
  const MeshRef shell = cached("hangar/" + engine::assetKey(size.x) + engine::assetKey(size.y) + engine::assetKey(size.z), [size] {
    // An arch: straight walls a third of the height, then a round roof.
    std::vector<vec2> outline{{size.x / 2, 0}};
    const int n = 14;
    const float wall = size.y * 0.35f;
    for (int i = 0; i <= n; ++i) {
      const float a = kPi * static_cast<float>(i) / n;
      outline.push_back({size.x / 2 * std::cos(a), wall + (size.y - wall) * std::sin(a)});
    }
    outline.push_back({-size.x / 2, 0});
    const std::vector<Mesh::Part> parts{{Mesh::extrude(outline, size.z), at({0, 0, -size.z / 2})}};
    return occluded(Mesh::merge(parts, "hangar"), 4.0f);
  });
  auto skin = textured({0.66f, 0.68f, 0.7f, 1}, tex::corrugated(), 0.25f, "HangarSkin");
  // The shell runs along the object's Z: a quarter turn puts its open end towards +X.
  GameObject* body = piece(go, "Shell", shell, skin, vec3(0), {0, 90, 0});
  auto door = textured({0.28f, 0.32f, 0.38f, 1}, tex::corrugated(), 0.3f, "HangarDoor");
  const vec3 doorAt(0, size.y * 0.36f, size.z / 2 + 0.1f);
  piece(body, "Door", cached("hangar_door/" + engine::assetKey(size.x) + engine::assetKey(size.y) + engine::assetKey(size.z), [&] {
          // Shaded by the shell's mouth round it and the apron under it.
          const engine::Occluder mouth[] = {{shell.get(), glm::inverse(at(doorAt))}};
          return occluded(Mesh::box({size.x * 0.78f, size.y * 0.72f, 0.2f}), 3.0f, -doorAt.y, mouth);
        }),
        door, doorAt);
  return go;
}

}  // namespace props
