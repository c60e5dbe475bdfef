#pragma once
// The props the places are dressed with, modelled as what they are (pines and broad-leaved
// trees, rocks, crates, barrels, fences, lamps, containers, cranes, hangars, cacti, hills),
// built from the engine's mesh library. Every mesh and texture is made once per run and
// shared, so a prop costs an object and a draw instance, and props of one kind draw together.
// Each function makes a new object under `parent` and returns it; its pieces are children.

#include <span>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/render/Material.h"

namespace props {

using engine::Color;
using engine::GameObject;
using engine::vec2;
using engine::vec3;

/// A material of a colour over one of the procedural textures, `repeat` times per uv unit.
engine::MaterialRef textured(Color color, const engine::TextureRef& texture, float repeat, const std::string& name);

GameObject* pine(GameObject* parent, vec3 at, float height, Color needles);
GameObject* broadleaf(GameObject* parent, vec3 at, float height, Color leaves);
/// A weathered boulder about `size` across, squat, turned by `yaw` degrees.
GameObject* rock(GameObject* parent, vec3 at, float size, float yaw, Color color = {0.52f, 0.5f, 0.47f, 1});
GameObject* crate(GameObject* parent, vec3 at, float size, float yaw);
GameObject* barrel(GameObject* parent, vec3 at, Color paint);
/// A post-and-rail fence from `from` to `to` on the ground.
GameObject* fence(GameObject* parent, vec3 from, vec3 to, Color wood = {0.55f, 0.4f, 0.26f, 1});
GameObject* cactus(GameObject* parent, vec3 at, float height, float yaw);
GameObject* hayBale(GameObject* parent, vec3 at, float yaw);
/// A street lamp with its bulb lit and a pool of warm light under it.
GameObject* lampPost(GameObject* parent, vec3 at, float yaw, float height = 5);
GameObject* container(GameObject* parent, vec3 at, float yaw, Color paint);
/// A harbour crane: lattice tower, jib towards +Z (turned by yaw), cab and hook.
GameObject* crane(GameObject* parent, vec3 at, float yaw, Color paint = {0.86f, 0.62f, 0.1f, 1});
/// An arched hangar, its open end facing +X (turned by yaw), `size` = (width, height, length).
GameObject* hangar(GameObject* parent, vec3 at, float yaw, vec3 size);

/// Ground that is flat (y = 0) inside `flat` (half sizes along x and z about `flatCentre`) and
/// rises into hills of up to `hills` units outside it; coloured from `low` to `high` with height
/// and patchy noise, textured with `texture`. When `solid`, bullets strike it (a coarser copy).
GameObject* terrain(GameObject* parent, const std::string& name, float size, vec2 flatCentre, vec2 flat, float hills,
                    Color low, Color high, const engine::TextureRef& texture, std::uint32_t seed, bool solid = true);
/// Darkens `ground` (a mesh of the place, such as its terrain) around and under every opaque
/// piece of `place` standing within `reach` of it, baked once per place into the ground's
/// vertex colours. Call it once the place is dressed.
void shadeGround(GameObject& place, GameObject* ground, float reach, float strength = 0.5f);
/// A chain of far hills (no collider) on a circle of `radius` about the origin: the horizon's silhouette.
GameObject* horizon(GameObject* parent, float radius, float height, Color color, std::uint32_t seed);

/// One soft round shadow per spot (x, z, radius), laid on the ground in a single mesh.
struct Shadow {
  float x, z, radius;
};
GameObject* shadows(GameObject* parent, std::span<const Shadow> spots, float strength = 0.45f);

}  // namespace props
