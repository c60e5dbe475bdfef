/*
 * Builds the look, motion and sound of the animals, vehicles, aircraft, effects and shots in code,
 * from primitive shapes and short formulas. The helpers merge coloured parts into single meshes,
 * write animation keys, configure particles and synthesise clips; the constructor calls them and
 * stores the results. shared() keeps one constant kit that levels draw from, and animal() and
 * vehicle() pick an entry by kind. Order matters in the constructor, because templates copy the
 * sounds, meshes and impact effects they use at the moment they are made. The last step seals the
 * meshes.
 */
#include "game/scenes/EnemyKit.h"

#include <cmath>
#include <numbers>
#include <random>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/anim/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/shooting/DestroyObject.h"
#include "kits/aircombat/Projectile.h"

namespace {

using engine::AnimationClip;
using engine::Color;
using engine::Mesh;
using engine::MeshRef;
using engine::vec2;
using engine::vec3;
using Prop = AnimationClip::Property;

// One full turn in radians, so sin(kTau * u) repeats once as u goes from 0 to 1.
constexpr float kTau = 2 * std::numbers::pi_v<float>;

/// A part of a merged mesh: `mesh` scaled, turned (Euler degrees) and moved.
Mesh::Part part(const MeshRef& mesh, vec3 at, Color color, vec3 euler = vec3(0.0f), vec3 scale = vec3(1.0f)) {
  return {mesh, engine::poseMatrix(at, euler, scale), color};
}

// Scales the colour channels and keeps the alpha. The factors used here are below 1, so the result
// is darker than the paint or coat it is derived from.
Color shade(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

// [SECTION] Animals

struct AnimalShape {
  // The rows in the constructor are positional, so adding or moving a field here means changing
  // each of them. The kind is also the key that animal() searches for and part of the mesh names.
  const char* kind;
  Color coat, belly;
  float length, girth, height;  // body: along z, across, the body's centre height
  // Measured from the hip down. It has to be at least the hip height or the hooves hang in the
  // air: the deer's hip is at 1.0 - 0.5 * 0.2 = 0.9 and its leg is 0.95, so the hoof reaches just
  // below the ground.
  float legLength, legRadius;
  // A neck of 0 leaves out the neck part and sets the head low, as for the boar.
  float neck, headLength, headSize;
  float tailLength;
  bool antlers, tusks, pointedEars;
  float speed;
  int hp, score;
};

EnemyKit::Animal makeAnimal(const AnimalShape& s) {
  EnemyKit::Animal a;
  a.kind = s.kind;
  // White, because the colours are carried by the merged parts.
  a.coat = engine::Material::makeLit(Color::white(), std::string("Coat_") + s.kind);
  // The primitives are about one unit across, so a part's scale can mostly be read as its size in
  // units.
  const MeshRef ball = Mesh::sphere(0.5f, 14, 10);
  const MeshRef capsule = Mesh::capsule(0.5f, 2.0f, 12);
  const MeshRef cone = Mesh::cone(0.5f, 1.0f, 10);
  const MeshRef cylinder = Mesh::cylinder(0.5f, 1.0f, 10);

  // Body: a long capsule with a lighter belly and a hump over the shoulders.
  std::vector<Mesh::Part> body{
      part(capsule, vec3(0), s.coat, vec3(90, 0, 0), vec3(s.girth, s.length * 0.5f, s.girth * 1.05f)),
      part(ball, vec3(0, -s.girth * 0.18f, 0), s.belly, vec3(0), vec3(s.girth * 0.85f, s.girth * 0.7f, s.length * 0.8f)),
      part(ball, vec3(0, s.girth * 0.2f, s.length * 0.28f), shade(s.coat, 0.9f), vec3(0),
           vec3(s.girth * 0.95f, s.girth * 0.9f, s.length * 0.45f)),
  };
  if (s.neck > 0)
    body.push_back(part(capsule, vec3(0, s.neck * 0.45f, s.length * 0.5f), s.coat, vec3(-35, 0, 0),
                        vec3(s.girth * 0.45f, s.neck * 0.5f, s.girth * 0.45f)));
  // Covers the trunk without neck, head or legs. For the deer it is 0.5 by 0.525 by 1.1 + 0.5 =
  // 1.6.
  a.bodySize = vec3(s.girth, s.girth * 1.05f, s.length + s.girth);
  // The parts above are laid out round the trunk's own middle; this lifts them to standing height,
  // after their own scaling and turning.
  a.bodyCentre = vec3(0, s.height, 0);
  // The body's object sits at the animal's feet (its clip bobs it from there): the mesh is raised.
  for (Mesh::Part& bp : body) bp.transform = glm::translate(glm::mat4(1.0f), a.bodyCentre) * bp.transform;
  a.body = Mesh::merge(body, std::string("AnimalBody_") + s.kind);

  // Head: skull, snout, ears (and antlers or tusks), eyes; its origin at the top of the neck.
  const float hs = s.headSize;
  std::vector<Mesh::Part> head{
      part(ball, vec3(0), s.coat, vec3(0), vec3(hs, hs * 0.95f, hs * 1.1f)),
      part(capsule, vec3(0, -hs * 0.12f, s.headLength * 0.55f), shade(s.coat, 0.95f), vec3(90, 0, 0),
           vec3(hs * 0.55f, s.headLength * 0.35f, hs * 0.5f)),
      part(ball, vec3(0, -hs * 0.1f, s.headLength * 0.95f), Color{0.08f, 0.07f, 0.07f, 1}, vec3(0), vec3(hs * 0.22f)),
  };
  // Builds the left and right halves from one description: `side` mirrors the x offset and the
  // roll about z, while height and depth stay the same.
  for (float side : {-1.0f, 1.0f}) {
    head.push_back(part(ball, vec3(side * hs * 0.32f, hs * 0.15f, hs * 0.35f), Color{0.05f, 0.05f, 0.05f, 1}, vec3(0),
                        vec3(hs * 0.14f)));
    if (s.pointedEars)
      head.push_back(part(cone, vec3(side * hs * 0.3f, hs * 0.35f, -hs * 0.1f), shade(s.coat, 0.8f), vec3(-10, 0, side * -15),
                          vec3(hs * 0.3f, hs * 0.55f, hs * 0.18f)));
    else
      head.push_back(part(ball, vec3(side * hs * 0.5f, hs * 0.35f, -hs * 0.1f), shade(s.coat, 0.8f), vec3(0, 0, side * 40),
                          vec3(hs * 0.45f, hs * 0.18f, hs * 0.25f)));
    // Three rods a side, one main beam and two tines. Their lengths follow the head size, but
    // their thickness is fixed in units.
    if (s.antlers) {
      const Color horn{0.85f, 0.78f, 0.62f, 1};
      head.push_back(part(cylinder, vec3(side * hs * 0.25f, hs * 0.75f, -hs * 0.1f), horn, vec3(-15, 0, side * -25),
                          vec3(0.05f, hs * 1.2f, 0.05f)));
      head.push_back(part(cylinder, vec3(side * hs * 0.55f, hs * 1.25f, 0), horn, vec3(20, 0, side * -55), vec3(0.04f, hs * 0.8f, 0.04f)));
      head.push_back(part(cylinder, vec3(side * hs * 0.35f, hs * 1.35f, -hs * 0.25f), horn, vec3(-40, 0, side * -10),
                          vec3(0.04f, hs * 0.7f, 0.04f)));
    }
    if (s.tusks)
      head.push_back(part(cone, vec3(side * hs * 0.22f, -hs * 0.2f, s.headLength * 0.8f), Color{0.95f, 0.92f, 0.85f, 1},
                          vec3(-30, 0, 0), vec3(0.05f, hs * 0.4f, 0.05f)));
  }
  a.head = Mesh::merge(head, std::string("AnimalHead_") + s.kind);
  a.headSize = vec3(hs * 1.1f, hs * 1.1f, hs + s.headLength);
  // Measured from the feet, like the body's centre. For the deer this gives a height of 1.0 +
  // 0.495 + 0.06 = 1.555 and 0.55 + 0.15 + 0.09 = 0.79 forward.
  a.headCentre = vec3(0, s.height + s.neck * 0.9f + hs * 0.2f, s.length * 0.5f + s.girth * 0.3f + hs * 0.3f);

  // A leg hangs from its hip: thigh, shin, a dark hoof or paw at the bottom.
  const float L = s.legLength;
  // One mesh serves all four hips. With the hip as its origin, a rotation about x swings the whole
  // leg, and the hoof's underside lies exactly legLength below.
  a.leg = Mesh::merge(
      std::vector<Mesh::Part>{
          part(capsule, vec3(0, -L * 0.25f, 0), s.coat, vec3(0), vec3(s.legRadius * 1.6f, L * 0.3f, s.legRadius * 1.8f)),
          part(capsule, vec3(0, -L * 0.68f, 0), shade(s.coat, 0.85f), vec3(0), vec3(s.legRadius, L * 0.3f, s.legRadius)),
          part(cylinder, vec3(0, -L + 0.04f, 0.01f), Color{0.1f, 0.08f, 0.07f, 1}, vec3(0), vec3(s.legRadius * 1.1f, 0.08f, s.legRadius * 1.3f)),
      },
      std::string("AnimalLeg_") + s.kind);
  // A little below the body's centre, so that the top of the thigh is hidden inside the trunk.
  const float hipY = s.height - s.girth * 0.2f;
  const float fz = s.length * 0.42f, bz = -s.length * 0.4f, hx = s.girth * 0.3f;
  // Front pair first, and -x before +x in each pair. The wheels of a vehicle are stored in the
  // same order.
  a.hips[0] = vec3(-hx, hipY, fz);
  a.hips[1] = vec3(hx, hipY, fz);
  a.hips[2] = vec3(-hx, hipY, bz);
  a.hips[3] = vec3(hx, hipY, bz);
  a.tailRoot = vec3(0, s.height + s.girth * 0.25f, -s.length * 0.5f - s.girth * 0.35f);
  a.tail = Mesh::merge(std::vector<Mesh::Part>{part(cone, vec3(0, 0, 0), shade(s.coat, 0.75f), vec3(-120, 0, 0),
                                                    vec3(s.girth * 0.22f, s.tailLength, s.girth * 0.22f))},
                       std::string("AnimalTail_") + s.kind);
  a.speed = s.speed;
  a.hp = s.hp;
  a.score = s.score;
  return a;
}

/// Leg swing keys for a clip of `length` seconds: `swing` degrees, diagonal pairs opposite.
void gait(AnimationClip& clip, float length, float swing, float bob, float headNod) {
  // Eight steps give nine keys, and the last repeats the pose of the first, so a looping clip
  // closes without a jump. Fewer steps lose the head's nod, which runs at double rate: with four,
  // each sample would fall on a zero of the sine.
  const int steps = 8;
  const char* legs[] = {"LegFL", "LegFR", "LegBL", "LegBR"};
  // Offsets in parts of a cycle. Legs 0 and 3 move together and legs 1 and 2 half a cycle later: a
  // quarter into a run with a swing of 38, the first pair is at +38 degrees and the other at -38.
  const float phase[] = {0, 0.5f, 0.5f, 0};
  for (int i = 0; i <= steps; ++i) {
    const float t = length * static_cast<float>(i) / steps;
    const float u = static_cast<float>(i) / steps;
    for (int l = 0; l < 4; ++l)
      clip.key(legs[l], Prop::Rotation, t, vec3(swing * std::sin(kTau * (u + phase[l])), 0, 0));
    // The absolute value makes the body rise twice per cycle, once for each diagonal pair. The key
    // replaces the object's position, so the standing height must not be stored there.
    clip.key("Body", Prop::Position, t, vec3(0, bob * std::abs(std::sin(kTau * u)), 0));
    clip.key("Head", Prop::Rotation, t, vec3(headNod * std::sin(kTau * u * 2), 0, 0));
    clip.key("Tail", Prop::Rotation, t, vec3(0, 12 * std::sin(kTau * u), 0));
  }
}

// [SECTION] Vehicles

EnemyKit::Vehicle makeVehicle(const std::string& kind, Color paint) {
  // Vehicles stand on y = 0 and face +z. A kind other than "car" or "jeep" gets the truck's shape
  // under its own name.
  EnemyKit::Vehicle v;
  v.kind = kind;
  v.paint = engine::Material::makeLit(Color::white(), "Paint_" + kind);
  v.paint->specular = 0.5f;
  const MeshRef cube = Mesh::box(vec3(1.0f));
  const MeshRef cylinder = Mesh::cylinder(0.5f, 1.0f, 16);
  const Color dark{0.12f, 0.13f, 0.15f, 1}, window{0.25f, 0.35f, 0.45f, 1}, chrome{0.8f, 0.8f, 0.78f, 1};
  const Color lamp{1, 0.95f, 0.75f, 1}, red{0.8f, 0.1f, 0.08f, 1};
  std::vector<Mesh::Part> p;
  // Each branch below sets these four again; the values here would only count for a new branch
  // that leaves one out.
  float wheelR = 0.45f, halfTrack = 1.0f, front = 1.6f, back = -1.6f;
  // The window box is 0.02 wider than the glasshouse, so the glass stands out 0.01 on each side
  // instead of sharing a plane with the paint.
  if (kind == "car") {
    // A saloon: a low body, a glasshouse narrower on top, bumpers and lamps.
    p = {part(cube, vec3(0, 0.65f, 0), paint, vec3(0), vec3(1.8f, 0.6f, 4.2f)),
         part(cube, vec3(0, 1.2f, -0.2f), paint, vec3(0), vec3(1.6f, 0.55f, 2.1f)),
         part(cube, vec3(0, 1.2f, -0.2f), window, vec3(0), vec3(1.62f, 0.42f, 1.9f)),
         part(cube, vec3(0, 0.45f, 2.12f), chrome, vec3(0), vec3(1.8f, 0.2f, 0.12f)),
         part(cube, vec3(0, 0.45f, -2.12f), chrome, vec3(0), vec3(1.8f, 0.2f, 0.12f))};
    for (float x : {-0.65f, 0.65f}) {
      p.push_back(part(cube, vec3(x, 0.72f, 2.1f), lamp, vec3(0), vec3(0.35f, 0.15f, 0.06f)));
      p.push_back(part(cube, vec3(x, 0.72f, -2.1f), red, vec3(0), vec3(0.35f, 0.15f, 0.06f)));
    }
    v.solids = {{vec3(1.8f, 0.75f, 4.2f), vec3(0, 0.7f, 0)}, {vec3(1.6f, 0.4f, 2.1f), vec3(0, 1.25f, -0.2f)}};
    // The top face of the glasshouse is at 1.2 + 0.55 / 2 = 1.475, rounded up a little.
    v.bedTop = vec3(0, 1.48f, -0.2f);  // the roof
    wheelR = 0.36f;
    halfTrack = 0.85f;
    front = 1.35f;
    back = -1.35f;
  } else if (kind == "jeep") {
    // An open jeep: a boxy tub, a bonnet, a roll bar, the spare wheel at the back.
    p = {part(cube, vec3(0, 0.85f, -0.3f), paint, vec3(0), vec3(1.8f, 0.7f, 2.6f)),
         part(cube, vec3(0, 0.9f, 1.45f), paint, vec3(0), vec3(1.7f, 0.6f, 1.1f)),
         part(cube, vec3(0, 0.92f, 2.02f), dark, vec3(0), vec3(1.4f, 0.45f, 0.06f)),
         part(cube, vec3(0, 1.45f, 0.75f), window, vec3(-10, 0, 0), vec3(1.6f, 0.5f, 0.05f)),
         part(cylinder, vec3(0, 1.0f, -1.72f), dark, vec3(90, 0, 0), vec3(0.8f, 0.25f, 0.8f))};
    for (float x : {-0.8f, 0.8f}) p.push_back(part(cube, vec3(x, 1.55f, -0.6f), dark, vec3(0), vec3(0.08f, 0.9f, 0.08f)));
    p.push_back(part(cube, vec3(0, 2.0f, -0.6f), dark, vec3(0), vec3(1.68f, 0.08f, 0.08f)));
    for (float x : {-0.6f, 0.6f}) p.push_back(part(cylinder, vec3(x, 1.0f, 2.05f), lamp, vec3(90, 0, 0), vec3(0.22f, 0.05f, 0.22f)));
    v.solids = {{vec3(1.8f, 0.7f, 2.6f), vec3(0, 0.75f, -0.3f)}, {vec3(1.7f, 0.6f, 1.1f), vec3(0, 0.9f, 1.45f)}};
    // The height is the tub box's top face, 0.85 + 0.7 / 2 = 1.2.
    v.bedTop = vec3(0, 1.2f, -0.8f);  // the floor of the tub
    wheelR = 0.42f;
    halfTrack = 0.92f;
    front = 1.35f;
    back = -1.25f;
  } else {
    // A flatbed truck: a tall cab with its windscreen, a chassis, a bed with low side rails.
    p = {part(cube, vec3(0, 1.45f, 2.2f), paint, vec3(0), vec3(2.2f, 1.7f, 1.7f)),
         part(cube, vec3(0, 1.75f, 3.06f), window, vec3(0), vec3(1.9f, 0.75f, 0.05f)),
         part(cube, vec3(0, 0.8f, 3.1f), dark, vec3(0), vec3(2.1f, 0.5f, 0.1f)),
         part(cube, vec3(0, 0.65f, 0), dark, vec3(0), vec3(1.5f, 0.35f, 6.0f)),
         part(cube, vec3(0, 1.0f, -1.0f), shade(paint, 0.8f), vec3(0), vec3(2.3f, 0.2f, 4.0f))};
    // One pass for each side: the rail at the edge of the bed and, drawn in to three quarters of
    // that distance, the headlamp.
    for (float x : {-1.1f, 1.1f}) {
      p.push_back(part(cube, vec3(x, 1.25f, -1.0f), shade(paint, 0.7f), vec3(0), vec3(0.08f, 0.3f, 4.0f)));
      p.push_back(part(cube, vec3(x * 0.75f, 0.9f, 3.12f), lamp, vec3(0), vec3(0.3f, 0.18f, 0.05f)));
    }
    p.push_back(part(cube, vec3(0, 1.25f, -3.0f), shade(paint, 0.7f), vec3(0), vec3(2.3f, 0.3f, 0.08f)));
    // One box for the cab and one for chassis and bed. The side rails reach up to 1.4 but are not
    // part of a solid.
    v.solids = {{vec3(2.2f, 1.7f, 1.7f), vec3(0, 1.45f, 2.2f)}, {vec3(2.3f, 0.6f, 4.2f), vec3(0, 0.75f, -1.0f)}};
    // The top face of the bed plate, 1.0 + 0.2 / 2. It has to follow the plate if that is moved.
    v.bedTop = vec3(0, 1.1f, -1.0f);
    wheelR = 0.5f;
    halfTrack = 1.05f;
    front = 2.2f;
    back = -1.9f;
  }
  // The wheels are left out of the merge because they have to turn on their own.
  v.body = Mesh::merge(p, "VehicleBody_" + kind);
  // A tyre with a lighter hub and spokes, so its turning shows; its axle along x.
  std::vector<Mesh::Part> tyre{part(cylinder, vec3(0), dark, vec3(0, 0, 90), vec3(wheelR * 2, 0.32f, wheelR * 2)),
                               part(cylinder, vec3(0), chrome, vec3(0, 0, 90), vec3(wheelR * 1.1f, 0.34f, wheelR * 1.1f))};
  // Each bar runs right across the wheel, so three of them at 0, 60 and 120 degrees make six
  // spokes. At 0.36 they are wider than the tyre (0.32) and the hub (0.34) and show on both faces.
  for (int i = 0; i < 3; ++i)
    tyre.push_back(part(cube, vec3(0), Color{0.3f, 0.3f, 0.32f, 1}, vec3(60.0f * i, 0, 0), vec3(0.36f, wheelR * 1.5f, 0.08f)));
  v.tyre = Mesh::merge(tyre, "Tyre_" + kind);
  // The axle height equals the wheel radius, which puts the tyre's lowest point on y = 0.
  v.wheels[0] = vec3(-halfTrack, wheelR, front);
  v.wheels[1] = vec3(halfTrack, wheelR, front);
  v.wheels[2] = vec3(-halfTrack, wheelR, back);
  v.wheels[3] = vec3(halfTrack, wheelR, back);
  return v;
}

// [SECTION] Aircraft

EnemyKit::Aircraft makeAircraft(Color paint, Color trim, const std::string& name) {
  EnemyKit::Aircraft a;
  a.paint = engine::Material::makeLit(Color::white(), "Paint_" + name);
  a.paint->specular = 0.6f;
  // The fuselage turned about its long axis from a profile: spinner, cowling, cockpit, tapering tail.
  const vec2 profile[] = {{0.0f, 0.0f}, {0.35f, 0.25f}, {0.55f, 0.7f}, {0.62f, 1.6f}, {0.6f, 3.0f},
                          {0.48f, 4.4f}, {0.28f, 5.6f}, {0.12f, 6.3f}, {0.0f, 6.4f}};
  // The profile pairs a radius with a distance along the axis. Both ends have radius 0, which
  // closes the body at nose and tail.
  const MeshRef fuselage = Mesh::lathe(profile, 18, "Fuselage");
  // A six-point outline seen from above, 10.4 from tip to tip; `size` below repeats that span by
  // hand and must change with it.
  const vec2 wingPlan[] = {{-5.2f, -0.4f}, {-5.2f, 0.5f}, {0, 1.2f}, {5.2f, 0.5f}, {5.2f, -0.4f}, {0, -1.0f}};
  const MeshRef wing = Mesh::extrude(wingPlan, 0.16f, "Wing");
  const vec2 tailPlan[] = {{-1.8f, -0.3f}, {-1.7f, 0.3f}, {0, 0.6f}, {1.7f, 0.3f}, {1.8f, -0.3f}, {0, -0.5f}};
  const MeshRef tailplane = Mesh::extrude(tailPlan, 0.1f, "Tailplane");
  const vec2 finPlan[] = {{0, 0}, {1.4f, 0}, {1.2f, 0.5f}, {0.2f, 1.5f}, {-0.2f, 1.5f}};
  const MeshRef fin = Mesh::extrude(finPlan, 0.1f, "Fin");
  const MeshRef ball = Mesh::sphere(0.5f, 14, 10);
  // Outlines are drawn flat and turned 90 degrees about x to lie level. The second wing is a
  // narrow copy in the trim colour, 0.22 * 10.4 = about 2.3 wide; being slightly thicker and 0.01
  // higher, it covers the paint under it.
  std::vector<Mesh::Part> p{
      part(fuselage, vec3(0, 0, 3.2f), paint, vec3(90, 0, 0)),  // nose ahead (+z)
      part(wing, vec3(0, -0.25f, 0.9f), paint, vec3(90, 0, 0)),
      part(wing, vec3(0, -0.24f, 0.9f), trim, vec3(90, 0, 0), vec3(0.22f, 1.02f, 1.05f)),
      part(tailplane, vec3(0, 0.1f, -2.6f), paint, vec3(90, 0, 0)),
      part(fin, vec3(0.05f, 0.3f, -2.1f), trim, vec3(0, -90, 0)),
      part(ball, vec3(0, 0.5f, 1.0f), Color{0.2f, 0.3f, 0.38f, 1}, vec3(0), vec3(0.75f, 0.6f, 1.6f)),  // canopy
  };
  for (float x : {-4.9f, 4.9f}) p.push_back(part(ball, vec3(x, -0.2f, 0.8f), trim, vec3(0), vec3(0.3f, 0.22f, 0.9f)));
  a.airframe = Mesh::merge(p, "Airframe_" + name);
  const MeshRef cube = Mesh::box(vec3(1.0f));
  // Two crossed blades and a hub round their own centre, kept apart from the airframe so that they
  // can spin without it.
  a.propeller = Mesh::merge(std::vector<Mesh::Part>{part(cube, vec3(0), Color{0.15f, 0.15f, 0.15f, 1}, vec3(0), vec3(3.0f, 0.25f, 0.06f)),
                                                    part(cube, vec3(0), Color{0.15f, 0.15f, 0.15f, 1}, vec3(0, 0, 90), vec3(3.0f, 0.25f, 0.06f)),
                                                    part(ball, vec3(0), trim, vec3(0), vec3(0.45f))},
                            "Propeller");
  a.size = vec3(10.4f, 1.8f, 6.6f);
  a.nose = vec3(0, 0, 3.3f);
  return a;
}

// [SECTION] Effects and shots

engine::ParticleSystem* burst(engine::GameObject& go, Color from, Color to, int count, float speed, float size,
                              float life) {
  // Sets up a system that emits nothing by itself. The caller either lets BurstOnStart fire it
  // once or switches on looping and playOnStart through the returned pointer.
  auto* ps = go.addComponent<engine::ParticleSystem>();
  ps->looping = false;
  ps->playOnStart = false;
  // Holds the particle count of a single burst, which BurstOnStart reads back; on a looping system
  // the same number acts as the emission rate.
  ps->emissionRate = static_cast<float>(count);
  ps->startLifetime = life;
  ps->startSpeed = speed;
  ps->startSize = size;
  // Wide enough to throw particles in all directions.
  ps->spreadAngle = 180;
  ps->gravity = 0.3f;
  ps->variation = 0.6f;
  ps->startColor = from;
  ps->endColor = to;
  return ps;
}

/// Emits each burst of the object once when it starts.
class BurstOnStart : public engine::Component {
 public:
  void onStart() override {
    // The search has to include this object as well as its children, since the spark keeps its one
    // particle system right beside this component.
    for (auto* ps : gameObject().getComponentsInChildren<engine::ParticleSystem>())
      ps->emit(static_cast<int>(std::lround(ps->emissionRate)));
  }
  std::string typeName() const override { return "BurstOnStart"; }
};

engine::TemplateRef shotTemplate(const std::string& name, const MeshRef& mesh, const engine::MaterialRef& look,
                                 float speed, int damage, float life, float turn, const engine::TemplateRef& impact) {
  // Captured by value, so the builder holds its own references to mesh, material and impact effect
  // after this function has returned.
  return engine::Template::make(name, [=](engine::GameObject& root) {
    root.addComponent<engine::MeshRenderer>(mesh, look);
    auto* p = root.addComponent<kits::Projectile>();
    p->Speed = speed;
    p->Damage = damage;
    p->LifeTime = life;
    p->TurnRate = turn;
    p->ImpactEffect = impact;
  });
}

engine::AudioClipRef synth(const std::string& name, float seconds, const std::function<float(float t, float n)>& f) {
  constexpr int rate = 22050;
  // The samples come from `f`, called with the time in seconds and a noise value. Name, length and
  // formula are copied into the generator, which therefore does not depend on the caller's
  // variables.
  return engine::AudioClip::made(name, rate, [name, seconds, f] {
    // Seeded from the name, so a clip gets the same noise each time it is generated, while clips
    // with different names normally differ.
    std::mt19937 rng(std::hash<std::string>{}(name) & 0xffff);
    std::uniform_real_distribution<float> u(-1, 1);
    // The fraction is cut off: 0.09 s at 22050 samples a second gives 1984 samples.
    std::vector<float> s(static_cast<std::size_t>(seconds * rate));
    float lo = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
      // A simple low-pass filter: each sample moves a quarter of the way to a fresh random value.
      // This takes the hiss out but also makes the noise quieter, which the gains of about 2 in
      // the formulas make up for.
      lo += (u(rng) - lo) * 0.25f;
      s[i] = f(static_cast<float>(i) / rate, lo);
    }
    return s;
  });
}

}  // namespace

const EnemyKit& EnemyKit::shared() {
  // Built on the first call, so that call bears the cost of generating everything; later ones
  // return the same object.
  static const EnemyKit kit;
  return kit;
}

// An unknown kind falls back to the first entry, the deer, so callers get a usable animal for any
// string. The list must therefore not be empty.
const EnemyKit::Animal& EnemyKit::animal(const std::string& kind) const {
  for (const Animal& a : animals)
    if (a.kind == kind) return a;
  return animals.front();
}

// Falls back to the first entry too, here the truck.
const EnemyKit::Vehicle& EnemyKit::vehicle(const std::string& kind) const {
  for (const Vehicle& v : vehicles)
    if (v.kind == kind) return v;
  return vehicles.front();
}

EnemyKit::EnemyKit() {
  //            kind    coat                       belly                         len   girth height legL  legR   neck  headL head  tail antl  tusk  ears  speed hp score
  animals.push_back(makeAnimal({"deer", {0.62f, 0.42f, 0.24f, 1}, {0.9f, 0.82f, 0.68f, 1}, 1.1f, 0.5f, 1.0f, 0.95f, 0.06f, 0.55f, 0.35f, 0.3f, 0.25f, true, false, true, 3.5f, 30, 20}));
  animals.push_back(makeAnimal({"boar", {0.28f, 0.22f, 0.18f, 1}, {0.4f, 0.33f, 0.28f, 1}, 0.95f, 0.62f, 0.6f, 0.55f, 0.07f, 0.0f, 0.35f, 0.36f, 0.15f, false, true, false, 2.6f, 40, 15}));
  animals.push_back(makeAnimal({"wolf", {0.5f, 0.5f, 0.52f, 1}, {0.78f, 0.78f, 0.76f, 1}, 0.95f, 0.42f, 0.72f, 0.7f, 0.05f, 0.25f, 0.35f, 0.28f, 0.45f, false, false, true, 4.0f, 30, 25}));

  // The clips address body parts by name and not by kind, so one set serves each animal whose
  // child objects carry those names.
  run = std::make_shared<AnimationClip>("Run", 0.5f, engine::WrapMode::Loop);
  gait(*run, 0.5f, 38, 0.08f, 6);
  walk = std::make_shared<AnimationClip>("Walk", 1.0f, engine::WrapMode::Loop);
  gait(*walk, 1.0f, 20, 0.03f, 4);
  // Idle: standing, the head going down to graze and up again, the tail flicking.
  idle = std::make_shared<AnimationClip>("Idle", 4.0f, engine::WrapMode::Loop);
  // The head goes down during the first second, stays at 45 degrees until 3 s and is up again at 4
  // s, where the loop restarts. The limits 0.9 and 3.1 lie between key times, so no exact float
  // comparison is needed.
  for (float t : {0.0f, 1.0f, 1.6f, 3.0f, 4.0f}) {
    const float down = (t > 0.9f && t < 3.1f) ? 45.0f : 0.0f;
    idle->key("Head", Prop::Rotation, t, vec3(down, 0, 0));
  }
  // Keys every half second swing the tail from side to side. The first and ninth have even indices
  // and the same angle, so the loop closes.
  for (int i = 0; i <= 8; ++i)
    idle->key("Tail", Prop::Rotation, 0.5f * i, vec3(0, i % 2 ? 18.0f : -18.0f, 0));
  // These single keys bring legs and body back to rest; without them an animal that stops running
  // could keep the last pose of its stride.
  for (const char* leg : {"LegFL", "LegFR", "LegBL", "LegBR"}) idle->key(leg, Prop::Rotation, 0, vec3(0));
  idle->key("Body", Prop::Position, 0, vec3(0));

  // The truck comes first because vehicle() returns the front entry for unknown kinds.
  vehicles.push_back(makeVehicle("truck", {0.2f, 0.38f, 0.62f, 1}));
  vehicles.push_back(makeVehicle("car", {0.75f, 0.15f, 0.12f, 1}));
  vehicles.push_back(makeVehicle("jeep", {0.36f, 0.42f, 0.22f, 1}));
  tyreRubber = engine::Material::makeLit(Color::white(), "Tyre");

  // Has to be made before the wreck template, which copies this airframe.
  fighter = makeAircraft({0.62f, 0.2f, 0.16f, 1}, {0.18f, 0.18f, 0.2f, 1}, "Fighter");
  player = makeAircraft({0.72f, 0.75f, 0.78f, 1}, {0.15f, 0.3f, 0.65f, 1}, "Player");

  // Effects: a fireball with smoke, and a small spark where a shot strikes.
  blast = synth("explosion", 1.6f, [](float t, float n) {
    // Noise over a tone that falls in pitch: the phase (50 - 20t)t gives a frequency of 50 - 40t,
    // so 50 Hz at the start and 10 Hz after one second, when the envelope has dropped to about
    // 0.05.
    return (n * 2.0f + 0.7f * std::sin(kTau * (50 - 20 * t) * t)) * std::exp(-t * 3.0f);
  });
  explosion = engine::Template::make("Explosion", [sound = blast](engine::GameObject& root) {
    auto* source = root.addComponent<engine::AudioSource>();
    source->clip = sound;
    source->spatialBlend = 1;
    source->playOnStart = true;
    burst(root, {1, 0.75f, 0.25f, 1}, {0.9f, 0.2f, 0.05f, 0}, 70, 14, 1.4f, 1.0f);
    // Smoke and debris get objects of their own, each with a separate particle system, and hang
    // under the root so that they go with it.
    engine::GameObject* smoke = engine::GameObject::create("Smoke", &root.transform());
    burst(*smoke, {0.25f, 0.24f, 0.22f, 0.8f}, {0.4f, 0.4f, 0.4f, 0}, 40, 5, 2.5f, 2.6f);
    engine::GameObject* debris = engine::GameObject::create("Debris", &root.transform());
    burst(*debris, {0.2f, 0.2f, 0.2f, 1}, {0.1f, 0.1f, 0.1f, 0}, 40, 18, 0.35f, 2.0f)->look = engine::ParticleLook::Shard;
    // Fires the fireball, smoke and debris together. Without it the explosion would be heard but
    // not seen, as burst() turns playOnStart off.
    root.addComponent<BurstOnStart>();
  });
  spark = engine::Template::make("Spark", [](engine::GameObject& root) {
    burst(root, {1, 0.9f, 0.5f, 1}, {1, 0.4f, 0.1f, 0}, 12, 8, 0.25f, 0.35f);
    root.addComponent<BurstOnStart>();
  });
  // A fighter shot down: its scorched airframe rolls into a dive trailing smoke ("died",
  // played slowly by DestroyObject, which removes it after 6 s).
  auto died = std::make_shared<AnimationClip>("died", 1.8f, engine::WrapMode::ClampForever);
  // A falling curve: forward travel grows evenly while the drop and the pitch grow with the square
  // of time. Halfway, at 0.9 s, the wreck is 18.75 down, 47.5 ahead, pitched 15 degrees and rolled
  // 270; it ends after one and a half rolls.
  for (int i = 0; i <= 6; ++i) {
    const float u = static_cast<float>(i) / 6;
    died->key("Fall", Prop::Position, 1.8f * u, vec3(0, -75 * u * u, 95 * u));
    died->key("Fall", Prop::Rotation, 1.8f * u, vec3(60 * u * u, 0, 540 * u));
  }
  auto scorched = engine::Material::makeLit(Color{0.2f, 0.17f, 0.15f, 1}, "Scorched");
  wreck = engine::Template::make("Wreck", [died, scorched, frame = fighter.airframe](engine::GameObject& root) {
    root.addComponent<engine::Animation>()->addClip(died);
    // The name must match the one used in the clip's keys. Moving this child and not the root
    // keeps the motion relative to the place where the wreck appears.
    engine::GameObject* fall = engine::GameObject::create("Fall", &root.transform());
    fall->addComponent<engine::MeshRenderer>(frame, scorched);
    // Attached to the falling part, so the smoke source travels with the wreck.
    engine::GameObject* smoke = engine::GameObject::create("Smoke", &fall->transform());
    smoke->transform().setLocalPosition(vec3(0, 0.3f, -2.5f));
    // Turned into a continuous trail by the next lines, so 45 is a rate here and no BurstOnStart
    // is needed.
    auto* trail = burst(*smoke, {0.15f, 0.14f, 0.13f, 0.85f}, {0.45f, 0.45f, 0.45f, 0}, 45, 1.5f, 2.4f, 2.2f);
    trail->looping = true;
    trail->playOnStart = true;
    // Negative gravity lets the smoke drift upwards.
    trail->gravity = -0.1f;
    engine::GameObject* fire = engine::GameObject::create("Fire", &smoke->transform());
    auto* flames = burst(*fire, {1, 0.7f, 0.2f, 1}, {0.9f, 0.2f, 0.05f, 0}, 30, 1, 1.1f, 0.35f);
    flames->looping = true;
    flames->playOnStart = true;
    root.addComponent<DestroyObject>();
  });
  // Emission equal to the base colour makes the material bright by itself, independent of the
  // scene's lights.
  auto glow = [](Color c, const std::string& name) {
    auto m = engine::Material::makeUnlit(c, name);
    m->emission = c;
    return m;
  };
  {
    // Sixteen bars round a circle 1 unit across.
    std::vector<Mesh::Part> bars;
    const MeshRef bar = Mesh::box(vec3(1.0f));
    // Each bar sits on the circle and is turned 90 degrees past its angle, along the tangent.
    // Neighbours are 22.5 degrees apart, a chord of 0.195, so bars 0.205 long overlap slightly and
    // the ring has no gaps.
    for (int i = 0; i < 16; ++i) {
      const float a = kTau * static_cast<float>(i) / 16;
      bars.push_back(part(bar, vec3(0.5f * std::cos(a), 0.5f * std::sin(a), 0), Color::white(),
                          vec3(0, 0, glm::degrees(a) + 90), vec3(0.205f, 0.035f, 0.035f)));
    }
    gateRing = Mesh::merge(bars, "GateRing");
    gateGlow = glow(Color{1, 0.78f, 0.2f, 1}, "GateGlow");
    const MeshRef cube = Mesh::box(vec3(1.0f));
    const MeshRef tube = Mesh::cylinder(0.5f, 1.0f, 10);
    const Color olive{0.32f, 0.36f, 0.24f, 1}, steel{0.2f, 0.21f, 0.22f, 1};
    // A base, a turret block and two barrels side by side, both tilted by the same 50 degrees,
    // merged into one rigid piece.
    flakGun = Mesh::merge(std::vector<Mesh::Part>{part(cube, vec3(0, 0.4f, 0), olive, vec3(0), vec3(3, 0.8f, 3)),
                                                  part(cube, vec3(0, 1.3f, 0), olive, vec3(0), vec3(1.4f, 1.0f, 1.6f)),
                                                  part(tube, vec3(-0.25f, 2.4f, 1.1f), steel, vec3(-50, 0, 0), vec3(0.18f, 3.2f, 0.18f)),
                                                  part(tube, vec3(0.25f, 2.4f, 1.1f), steel, vec3(-50, 0, 0), vec3(0.18f, 3.2f, 0.18f))},
                          "FlakGun");
    // Reuses the explosion's sound at less than half volume; `blast` must be made before this
    // point.
    flakBurst = engine::Template::make("FlakBurst", [sound = blast](engine::GameObject& root) {
      auto* source = root.addComponent<engine::AudioSource>();
      source->clip = sound;
      source->spatialBlend = 1;
      source->volume = 0.45f;
      source->playOnStart = true;
      // Dark smoke that hangs and slowly rises, since the small negative gravity replaces the
      // default from burst().
      burst(root, {0.08f, 0.08f, 0.08f, 0.9f}, {0.3f, 0.3f, 0.3f, 0}, 28, 4, 3.2f, 1.8f)->gravity = -0.05f;
      engine::GameObject* flash = engine::GameObject::create("Flash", &root.transform());
      burst(*flash, {1, 0.8f, 0.35f, 1}, {1, 0.3f, 0.05f, 0}, 12, 7, 1.0f, 0.25f);
      root.addComponent<BurstOnStart>();
    });
  }
  const MeshRef streak = Mesh::box(vec3(0.12f, 0.12f, 3.0f));
  // The numbers are speed, damage, lifetime and turn rate. Speed times lifetime bounds the range:
  // 520 * 1.6 = 832 units here and 420 * 1.6 = 672 for the enemy's. The spark must exist already,
  // as it is copied in as the impact effect.
  tracer = shotTemplate("Tracer", streak, glow({1, 0.85f, 0.3f, 1}, "Tracer"), 520, 8, 1.6f, 0, spark);
  enemyTracer = shotTemplate("EnemyTracer", streak, glow({1, 0.35f, 0.2f, 1}, "EnemyTracer"), 420, 3, 1.6f, 0, spark);
  shell = shotTemplate("Shell", Mesh::box(vec3(0.22f, 0.22f, 2.0f)), glow({1, 0.6f, 0.2f, 1}, "Shell"), 460, 20, 1.8f, 0, spark);
  const MeshRef rocketMesh = Mesh::merge(
      std::vector<Mesh::Part>{part(Mesh::cylinder(0.5f, 1.0f, 10), vec3(0), Color{0.85f, 0.85f, 0.8f, 1}, vec3(90, 0, 0), vec3(0.25f, 1.6f, 0.25f)),
                              part(Mesh::cone(0.5f, 1.0f, 10), vec3(0, 0, 0.8f), Color{0.8f, 0.2f, 0.1f, 1}, vec3(90, 0, 0), vec3(0.25f, 0.45f, 0.25f))},
      "Rocket");
  // Rocket and missile share one mesh and end in the full explosion.
  rocket = shotTemplate("Rocket", rocketMesh, engine::Material::makeLit(Color::white(), "Rocket"), 240, 45, 3, 0, explosion);
  // Slower than the rocket but longer lived, and the one shot with a turn rate other than 0, so it
  // can change course.
  missile = shotTemplate("Missile", rocketMesh, engine::Material::makeLit(Color{0.9f, 0.95f, 1, 1}, "Missile"), 170, 70, 5, 80, explosion);

  // The decay leaves about 2 percent of the loudness at 0.09 s, so the clip ends without an
  // audible cut.
  gunShot = synth("aircraft_gun", 0.09f, [](float t, float n) { return n * 2.2f * std::exp(-t * 45); });
  cannonShot = synth("aircraft_cannon", 0.25f, [](float t, float n) {
    return (n * 1.8f + 0.6f * std::sin(kTau * 90 * t)) * std::exp(-t * 16);
  });
  // The min() term raises the volume from silence to full within 0.05 s, which gives a rush
  // instead of a crack.
  rocketShot = synth("rocket_launch", 0.7f, [](float t, float n) { return n * 1.5f * std::min(1.0f, t * 20) * std::exp(-t * 4); });
  hitCrack = synth("hit_crack", 0.12f, [](float t, float n) { return n * 2.0f * std::exp(-t * 60); });
  engineHum = synth("engine_hum", 2.0f, [](float t, float n) {
    // No decay, as the hum is meant to go on. Both tones fit whole periods into the 2 s (190 and
    // 380), so they join smoothly when the clip repeats.
    return 0.35f * std::sin(kTau * 95 * t) + 0.2f * std::sin(kTau * 190 * t) + 0.25f * n;
  });

  // The kit's meshes are shared by every level and never change: drawn, each is held once (in GL).
  std::vector<MeshRef> meshes = {fighter.airframe, fighter.propeller, player.airframe, player.propeller, gateRing, flakGun, streak, rocketMesh};
  // A mesh added to the kit has to be entered in this list as well, or it is left unsealed.
  for (const Animal& a : animals) meshes.insert(meshes.end(), {a.body, a.head, a.leg, a.tail});
  for (const Vehicle& v : vehicles) meshes.insert(meshes.end(), {v.body, v.tyre});
  for (const MeshRef& m : meshes)
    if (m) m->seal();
}
