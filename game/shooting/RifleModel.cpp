/*
 * Builds a rifle out of generated meshes under a given model object. The make functions shape the
 * parts with z towards the muzzle and y up, and cached shares each mesh under a key.
 * buildRifleModel creates the materials and hangs the pieces on the model. Bolt and magazine get
 * objects of their own in between, so that animation clips can move them while the other pieces
 * stay fixed.
 */
#include "game/shooting/RifleModel.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/MadeAssets.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Noise.h"
#include "engine/render/ProceduralTextures.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::Mesh;
using engine::MeshRef;
using engine::vec2;
using engine::vec3;
constexpr float kPi = std::numbers::pi_v<float>;

// Each shape needs its own key. make is a plain function pointer, so a lambda passed here can't
// capture anything, and the shape can't depend on the caller's values.
MeshRef cached(const std::string& key, MeshRef (*make)()) { return engine::sharedMesh("rifle/" + key, make); }

glm::mat4 place(vec3 p, vec3 euler = vec3(0)) { return engine::poseMatrix(p, euler); }

// A lathe profile (radius, y) laid along +Z from z = start.
Mesh::Part alongZ(const std::vector<vec2>& profile, float y, float start, int segments) {
  // A lathe profile runs up the y axis; the 90 degree turn about x takes +y to +z, so the
  // profile's y becomes the distance forward of start.
  return {Mesh::lathe(profile, segments), place({0, y, start}, {90, 0, 0})};
}

// A side outline (z, y) made `thickness` thick across X, centred on x = 0.
Mesh::Part sideways(const std::vector<vec2>& outline, float thickness) {
  // The rotation turns the outline's first coordinate into z and the extrusion depth into -x. The
  // shift by half the thickness then centres it: a 0.05 thick stock spans x from -0.025 to 0.025.
  return {Mesh::extrude(outline, thickness), glm::translate(glm::mat4(1.0f), vec3(thickness / 2, 0, 0)) *
                                                 glm::rotate(glm::mat4(1.0f), -kPi / 2, vec3(0, 1, 0))};
}

MeshRef makeStock() {
  // Starts at the butt, follows the top edge forward and returns along the underside past the
  // grip. With z to the right and y up this is clockwise, as are the pad, cheek and magazine
  // outlines.
  const std::vector<vec2> outline{{-0.40f, -0.09f}, {-0.40f, 0.035f}, {-0.30f, 0.03f},  {-0.12f, 0.02f},  {-0.06f, 0.0f},
                                  {0.0f, 0.0f},     {0.36f, 0.005f},  {0.38f, -0.015f}, {0.36f, -0.035f}, {0.06f, -0.04f},
                                  {0.02f, -0.05f},  {-0.01f, -0.12f}, {-0.05f, -0.125f}, {-0.07f, -0.1f}, {-0.11f, -0.06f},
                                  {-0.30f, -0.08f}};
  // A rubber butt pad and a cheek rest make it read as a rifle's stock.
  const std::vector<vec2> pad{{-0.415f, -0.092f}, {-0.415f, 0.037f}, {-0.398f, 0.037f}, {-0.398f, -0.092f}};
  const std::vector<vec2> cheek{{-0.31f, 0.028f}, {-0.3f, 0.05f}, {-0.16f, 0.045f}, {-0.14f, 0.02f}};
  // The pad is 0.004 thicker than the stock and overlaps its end by 0.002 in z, so no gap shows
  // and their sides don't coincide. The next line picks the pad by index, so the order here
  // matters.
  std::vector<Mesh::Part> parts{sideways(outline, 0.05f), sideways(pad, 0.054f), sideways(cheek, 0.034f)};
  parts[1].color = {0.35f, 0.35f, 0.35f, 1};
  return Mesh::merge(parts, "rifle_stock");
}

MeshRef makeReceiver() {
  // The zero radius at both ends closes the body. Laid from z = -0.02, its length of 0.24 ends at
  // 0.22, where the barrel begins.
  const std::vector<vec2> body{{0.0f, 0.0f}, {0.02f, 0.004f}, {0.022f, 0.02f}, {0.022f, 0.22f}, {0.018f, 0.24f}, {0.0f, 0.24f}};
  // Trigger guard: a bent strap under the receiver, and the trigger inside it.
  const vec3 strap[] = {{0, -0.02f, -0.01f}, {0, -0.05f, -0.005f}, {0, -0.058f, 0.03f}, {0, -0.045f, 0.065f}, {0, -0.025f, 0.07f}};
  const vec3 trigger[] = {{0, -0.022f, 0.035f}, {0, -0.04f, 0.03f}, {0, -0.048f, 0.022f}};
  const std::vector<vec2> flat{{-0.006f, -0.002f}, {0.006f, -0.002f}, {0.006f, 0.002f}, {-0.006f, 0.002f}};
  const std::vector<vec2> blade{{-0.002f, -0.003f}, {0.002f, -0.003f}, {0.002f, 0.003f}, {-0.002f, 0.003f}};
  std::vector<Mesh::Part> parts{alongZ(body, 0.03f, -0.02f, 14),
                                {Mesh::box({0.03f, 0.008f, 0.2f}), place({0, 0.055f, 0.1f})},  // the scope rail
                                {Mesh::sweep(flat, strap)},
                                {Mesh::sweep(blade, trigger)}};
  return Mesh::merge(parts, "rifle_receiver");
}

MeshRef makeBarrel() {
  // Heavy at the chamber, tapering, then a muzzle brake with two ports.
  const std::vector<vec2> profile{{0.015f, 0},      {0.014f, 0.08f},  {0.0095f, 0.5f}, {0.0095f, 0.53f}, {0.0135f, 0.535f},
                                  {0.0135f, 0.56f}, {0.0105f, 0.562f}, {0.0105f, 0.572f}, {0.0135f, 0.574f}, {0.0135f, 0.6f},
                                  {0.006f, 0.604f}};
  // The axis height of 0.03 is the receiver's, so the two line up. The muzzle lies at z = 0.22 +
  // 0.604 = 0.824.
  const std::vector<Mesh::Part> parts{alongZ(profile, 0.03f, 0.22f, 14)};
  return Mesh::merge(parts, "rifle_barrel");
}

MeshRef makeScope() {
  // Eyepiece bell, tube, turret, objective bell; the rings that clamp it to the rail.
  const std::vector<vec2> tube{{0.0f, 0.0f},     {0.02f, 0.002f},  {0.021f, 0.05f}, {0.016f, 0.075f}, {0.0155f, 0.2f},
                               {0.024f, 0.24f},  {0.026f, 0.31f},  {0.024f, 0.315f}, {0.0f, 0.316f}};
  const std::vector<vec2> turret{{0.009f, 0}, {0.009f, 0.02f}, {0.0f, 0.021f}};
  // The same turret is used twice: once upright on top of the tube, and once turned by -90 degrees
  // about z, which points it towards +x.
  std::vector<Mesh::Part> parts{alongZ(tube, 0.09f, -0.06f, 18), {Mesh::lathe(turret, 12), place({0, 0.1f, 0.085f})},
                                {Mesh::lathe(turret, 12), place({0.012f, 0.09f, 0.085f}, {0, 0, -90})}};
  // The ring radius of 0.019 exceeds the tube's 0.0155 at its narrowest, so the clamps stand out
  // around it.
  for (float z : {0.02f, 0.15f}) {
    parts.push_back({Mesh::box({0.024f, 0.03f, 0.014f}), place({0, 0.07f, z})});
    parts.push_back({Mesh::cylinder(0.019f, 0.016f, 14), place({0, 0.09f, z}, {90, 0, 0})});
  }
  return Mesh::merge(parts, "rifle_scope");
}

MeshRef makeMag() {
  // Drawn around the magazine's own origin. Once the Mag object lowers it by 0.05, the top edge
  // lies at y = -0.01, inside the stock, whose underside there is at about -0.04.
  const std::vector<vec2> side{{-0.035f, 0.04f}, {0.035f, 0.04f}, {0.03f, -0.04f}, {-0.042f, -0.04f}};
  const std::vector<Mesh::Part> parts{sideways(side, 0.03f)};
  return Mesh::merge(parts, "rifle_mag");
}

MeshRef makeBoltHandle() {
  // Drawn relative to the Bolt object. That object's x of 0.035 puts the inner end at 0.035 -
  // 0.013 = 0.022, the receiver's radius, so the handle starts at its surface.
  const vec3 path[] = {{-0.013f, 0, 0}, {0.022f, 0, 0}, {0.042f, -0.01f, -0.004f}};
  const std::vector<Mesh::Part> parts{{Mesh::sweep(std::vector<vec2>{{0.005f, 0}, {0, 0.005f}, {-0.005f, 0}, {0, -0.005f}}, path)},
                                      {Mesh::sphere(0.012f, 12, 8), place({0.047f, -0.012f, -0.005f})}};
  return Mesh::merge(parts, "rifle_bolt");
}

// Adds one child object with a mesh renderer and sets its layer explicitly. The renderer is
// returned so that the caller can adjust the piece further, as is done for the lens.
engine::MeshRenderer* piece(GameObject* parent, const std::string& name, MeshRef mesh, engine::MaterialRef material, vec3 pos,
                            int layer) {
  GameObject* go = GameObject::create(name, &parent->transform());
  go->setLayer(layer);
  go->transform().setLocalPosition(pos);
  return go->addComponent<engine::MeshRenderer>(std::move(mesh), std::move(material));
}




}  // namespace

engine::TextureRef plainRifleFinish() {
  return engine::MadeAssets::get<engine::Texture>("rifle/finish/plain", [] {
    auto t = std::make_shared<engine::Texture>(128, 128, "rifle_plain");
    for (int y = 0; y < 128; ++y)
      for (int x = 0; x < 128; ++x) {
        // x / 4 covers 32 noise units over 128 pixels, the same as the noise period, so the edges
        // meet when the material repeats the texture. A noise value of 0.5 gives k = 0.975 and a
        // red of 0.195.
        const float k = 0.8f + 0.35f * engine::tilingNoise({x / 4.0f, y / 4.0f}, 32, 6);
        t->setPixel(x, y, {0.2f * k, 0.2f * k, 0.21f * k, 1});
      }
    return t;
  });
}

// Adds the whole rifle under model and returns the furniture material. Stock, receiver and
// magazine share it, so a change to the returned material shows on all three. The materials are
// new on each call, while the meshes are shared. An empty finish falls back to the plain one.
engine::MaterialRef buildRifleModel(GameObject* model, int layer, engine::TextureRef finish) {
  auto furniture = engine::Material::makeLit(Color::white(), "Gun22");
  furniture->mainTexture = finish ? std::move(finish) : plainRifleFinish();
  furniture->textureScale = vec2(6);
  furniture->specular = 0.3f;
  auto steel = engine::Material::makeLit({0.3f, 0.31f, 0.33f, 1}, "RifleSteel");
  steel->mainTexture = engine::textures::metal();
  steel->textureScale = vec2(8);
  steel->specular = 0.6f;
  auto lens = engine::Material::makeLit({0.03f, 0.05f, 0.09f, 1}, "ScopeGlass");
  lens->specular = 1;
  lens->emission = {0.02f, 0.05f, 0.1f, 1};  // the coated glass keeps a blue sheen even in the shade
  piece(model, "Stock", cached("stock", makeStock), furniture, vec3(0), layer);
  piece(model, "Receiver", cached("receiver", makeReceiver), furniture, vec3(0), layer);
  piece(model, "Barrel", cached("barrel", makeBarrel), steel, vec3(0), layer);
  piece(model, "Scope", cached("scope", makeScope), steel, vec3(0), layer);
  // The disc is turned to face along z and set at half its 0.003 thickness behind the tube's rear
  // end at z = -0.06. Its radius of 0.0185 keeps it within the eyepiece's 0.02.
  piece(model, "ScopeLens", cached("lens", [] { return Mesh::cylinder(0.0185f, 0.003f, 18); }), lens, {0, 0.09f, -0.0615f}, layer)
      ->transform()
      .setLocalEulerAngles({90, 0, 0});
  GameObject* bolt = GameObject::create("Bolt", &model->transform());
  bolt->setLayer(layer);
  // This position and the magazine's below must stay equal to the rest poses of their clips, or
  // the part would jump when a clip takes over.
  bolt->transform().setLocalPosition({0.035f, 0.03f, 0.02f});  // the rest pose of the bolt clip
  piece(bolt, "Handle", cached("bolt", makeBoltHandle), steel, vec3(0), layer);
  GameObject* mag = GameObject::create("Mag", &model->transform());
  mag->setLayer(layer);
  mag->transform().setLocalPosition({0, -0.05f, 0.14f});  // the rest pose of the reload clip
  piece(mag, "Box", cached("mag", makeMag), furniture, vec3(0), layer);
  return furniture;
}
