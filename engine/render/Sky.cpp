/*
 * Holds a table of named sky looks and turns them into sky materials, and passes sky, ambient
 * light and fog settings through to the current engine's render system. A preset supplies only the
 * material; applyPreset also takes the ambient light and fog colour from the same table row. A
 * place's own sky goes into a separate slot of the render system, so switching it on and off
 * leaves the scene's sky material untouched.
 */
#include "engine/render/Sky.h"

#include <algorithm>
#include <array>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/RenderSystem.h"

namespace engine {
namespace {

// One row of the table. The ambient and fog colours have no counterpart in SkyMaterial, so only
// applyPreset uses them.
struct Look {
  const char* name;
  Color top, horizon, bottom;
  float sharpness;
  Color sun;
  float sunSize;
  Color ambient;
  Color fog;
  float cloudCover;
  Color cloudColor;
  float stars;
};

// Hand-tuned looks; the ambient and fog colours sit close to the horizon so that far
// objects melt into the sky.
const std::array<Look, 9> kLooks{{
    {"clear_day", {0.16f, 0.38f, 0.78f, 1}, {0.68f, 0.82f, 0.95f, 1}, {0.36f, 0.38f, 0.36f, 1}, 2.5f,
     {1.0f, 0.96f, 0.85f, 1}, 2.5f, {0.40f, 0.44f, 0.50f, 1}, {0.70f, 0.80f, 0.90f, 1}, 0.55f, {1, 1, 1, 1}, 0},
    {"sunset", {0.22f, 0.20f, 0.45f, 1}, {0.98f, 0.55f, 0.28f, 1}, {0.25f, 0.16f, 0.14f, 1}, 3.0f,
     {1.0f, 0.62f, 0.30f, 1}, 4.0f, {0.45f, 0.33f, 0.33f, 1}, {0.85f, 0.55f, 0.40f, 1}, 0.6f, {1.0f, 0.66f, 0.5f, 1}, 0},
    {"overcast", {0.50f, 0.53f, 0.57f, 1}, {0.74f, 0.76f, 0.78f, 1}, {0.38f, 0.39f, 0.40f, 1}, 1.5f,
     {0, 0, 0, 1}, 0, {0.50f, 0.52f, 0.55f, 1}, {0.70f, 0.72f, 0.74f, 1}, 0.95f, {0.78f, 0.8f, 0.83f, 1}, 0},
    {"night", {0.01f, 0.02f, 0.07f, 1}, {0.08f, 0.12f, 0.25f, 1}, {0.02f, 0.02f, 0.04f, 1}, 2.0f,
     {0.75f, 0.80f, 0.95f, 1}, 1.5f, {0.12f, 0.14f, 0.22f, 1}, {0.05f, 0.07f, 0.14f, 1}, 0.25f, {0.16f, 0.18f, 0.26f, 1}, 1.0f},
    {"dawn", {0.30f, 0.42f, 0.70f, 1}, {0.96f, 0.78f, 0.70f, 1}, {0.30f, 0.28f, 0.30f, 1}, 2.5f,
     {1.0f, 0.82f, 0.65f, 1}, 3.0f, {0.42f, 0.40f, 0.46f, 1}, {0.88f, 0.76f, 0.74f, 1}, 0.45f, {1.0f, 0.84f, 0.8f, 1}, 0},
    {"desert", {0.28f, 0.52f, 0.85f, 1}, {0.95f, 0.86f, 0.66f, 1}, {0.62f, 0.50f, 0.34f, 1}, 3.5f,
     {1.0f, 0.97f, 0.88f, 1}, 2.0f, {0.50f, 0.46f, 0.40f, 1}, {0.92f, 0.84f, 0.68f, 1}, 0.2f, {1, 0.98f, 0.95f, 1}, 0},
    {"storm", {0.14f, 0.16f, 0.20f, 1}, {0.40f, 0.43f, 0.46f, 1}, {0.16f, 0.17f, 0.18f, 1}, 1.8f,
     {0, 0, 0, 1}, 0, {0.28f, 0.30f, 0.34f, 1}, {0.36f, 0.39f, 0.42f, 1}, 1.0f, {0.36f, 0.38f, 0.42f, 1}, 0},
    {"arctic", {0.38f, 0.58f, 0.86f, 1}, {0.86f, 0.93f, 0.98f, 1}, {0.80f, 0.86f, 0.92f, 1}, 2.0f,
     {1.0f, 1.0f, 0.96f, 1}, 2.0f, {0.55f, 0.60f, 0.68f, 1}, {0.86f, 0.92f, 0.97f, 1}, 0.4f, {1, 1, 1, 1}, 0},
    // The sun just under the horizon: a deep blue dome, a red-orange band low in the west, the first stars.
    {"dusk", {0.05f, 0.07f, 0.2f, 1}, {0.78f, 0.38f, 0.26f, 1}, {0.06f, 0.06f, 0.1f, 1}, 3.5f,
     {1.0f, 0.45f, 0.22f, 1}, 3.0f, {0.22f, 0.2f, 0.3f, 1}, {0.3f, 0.22f, 0.3f, 1}, 0.35f, {0.55f, 0.32f, 0.36f, 1}, 0.5f},
}};

// Matches the exact name, case included, and gives null for an unknown one; each caller then falls
// back to the first row.
const Look* findLook(std::string_view name) {
  for (const Look& l : kLooks)
    if (name == l.name) return &l;
  return nullptr;
}

RenderSystem& rs() { return Engine::current().system<RenderSystem>(); }

}  // namespace

std::shared_ptr<SkyMaterial> SkyMaterial::preset(std::string_view look) {
  const Look* l = findLook(look);
  if (!l) {
    logWarning("Sky look \"" + std::string(look) + "\" is unknown, using clear_day");
    // The fallback goes by position, so clear_day has to stay the first row of kLooks.
    l = &kLooks[0];
  }
  // Each call makes a new material, so changing one preset sky does not alter another made from
  // the same look. Its texture stays unset, which leaves the gradient in use.
  auto m = std::make_shared<SkyMaterial>();
  m->name = l->name;
  m->top = l->top;
  m->horizon = l->horizon;
  m->bottom = l->bottom;
  m->horizonSharpness = l->sharpness;
  m->sunColor = l->sun;
  m->sunSize = l->sunSize;
  m->cloudCover = l->cloudCover;
  m->cloudColor = l->cloudColor;
  m->stars = l->stars;
  return m;
}

const std::vector<std::string>& SkyMaterial::presetNames() {
  // Built once, on the first call, in the order of the table; later calls return the same list.
  static const std::vector<std::string> names = [] {
    std::vector<std::string> out;
    for (const Look& l : kLooks) out.emplace_back(l.name);
    return out;
  }();
  return names;
}

// The gradient, sun and cloud fields keep their defaults, since the texture is drawn instead of
// the gradient.
std::shared_ptr<SkyMaterial> SkyMaterial::fromTexture(TextureRef texture, std::string name) {
  auto m = std::make_shared<SkyMaterial>();
  m->name = std::move(name);
  m->texture = std::move(texture);
  return m;
}

void Sky::setMaterial(SkyMaterialRef material) { rs().sky = std::move(material); }
const SkyMaterialRef& Sky::material() { return rs().sky; }
void Sky::setAmbient(Color c) { rs().ambient = c; }
Color Sky::ambient() { return rs().ambient; }
Fog& Sky::fog() { return rs().fog; }

// There is one slot for all places, so the place enabled last is the one that shows.
void PlaceSky::onEnable() { rs().placeSky = sky; }

void PlaceSky::onDisable() {
  // Clears the slot only while it still holds this place's sky. If A is enabled, then B with
  // another sky, disabling A leaves B's sky on show. This also makes the second call through
  // onDestroy do no harm.
  if (rs().placeSky == sky) rs().placeSky = nullptr;
}

void Sky::applyPreset(std::string_view look) {
  const Look* l = findLook(look);
  setMaterial(SkyMaterial::preset(look));
  // Repeats the fallback of preset(), so an unknown name gets clear_day's ambient light and fog
  // colour along with its sky. Whether fog is enabled, and its density, stay as they were.
  if (!l) l = &kLooks[0];
  setAmbient(l->ambient);
  fog().color = l->fog;
}

}  // namespace engine
