/*
 * Assembles the bystander and the shooting sounds in code, and puts her into a level.
 * buildBystander creates the figure with its collider, body and animation states, and returns the
 * component that placeBystander takes. placeBystander needs a path: it sets a marker at each end
 * and stands her between them, or switches her off when there is none. buildShootingSounds creates
 * the audio objects, fills in their clips from the shared TargetKit and installs the hooks through
 * which sounds are requested.
 */
#include "game/scenes/BystanderBuilder.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "game/gameplay/ShootingHooks.h"
#include "game/scenes/TargetKit.h"
#include "game/shooting/GirlAnimations.h"
#include "game/shooting/SoundsBottleShooting.h"
#include "game/shooting/bullethitsound.h"

namespace {

using engine::GameObject;
using engine::vec3;

// Layer 2 is outside the bullet's ray mask: the path markers never stop a shot.
constexpr int kIgnoreRaycastLayer = 2;

// Position, rotation and scale are local to the parent. A null mesh gives an empty node without a
// renderer, which is how the joint pivots are made.
GameObject* part(GameObject& parent, const std::string& name, const engine::MeshRef& mesh,
                 const engine::MaterialRef& material, vec3 at, vec3 euler = vec3(0), vec3 scale = vec3(1)) {
  GameObject* go = GameObject::create(name, &parent.transform());
  go->transform().setLocalPosition(at);
  go->transform().setLocalEulerAngles(euler);
  go->transform().setLocalScale(scale);
  if (mesh) go->addComponent<engine::MeshRenderer>(mesh, material);
  return go;
}

// The figure, facing +z, feet on y = 0. Arms and legs hang from pivots at the shoulders and
// hips (and elbows and knees), which the animation clips turn.
void buildFigure(GameObject& root) {
  const TargetKit::Figure& f = TargetKit::shared().figure;
  GameObject* model = part(root, "Model", nullptr, nullptr, vec3(0));
  part(*model, "Skirt", f.dress, f.skirt, vec3(0, 0.5f, 0));
  part(*model, "Torso", f.torso, f.top, vec3(0, 0.93f, 0));
  // The neck reuses the forearm mesh, cut to 0.35 of its height and slightly widened.
  part(*model, "Neck", f.forearm, f.skin, vec3(0, 1.43f, 0), vec3(0), vec3(1.1f, 0.35f, 1.1f));
  part(*model, "Head", f.head, f.skin, vec3(0, 1.565f, 0.005f));
  part(*model, "Hair", f.hair, f.hairColour, vec3(0, 1.595f, -0.03f));
  for (float side : {-1.0f, 1.0f}) part(*model, "Eye", f.eye, f.eyes, vec3(side * 0.04f, 1.58f, 0.108f));
  part(*model, "Ponytail", f.ponytail, f.hairColour, vec3(0, 1.52f, -0.16f), vec3(-25, 0, 0));
  // `side` mirrors the limbs: -1 puts the left shoulder at x = -0.175 with a tilt of -6, and +1
  // the right one at 0.175 with +6.
  for (float side : {-1.0f, 1.0f}) {
    const std::string s = side < 0 ? "L" : "R";
    GameObject* arm = part(*model, "Arm" + s, nullptr, nullptr, vec3(side * 0.175f, 1.36f, 0), vec3(0, 0, side * 6));
    part(*arm, "UpperArm" + s, f.upperArm, f.top, vec3(0, -0.13f, 0));
    GameObject* forearm = part(*arm, "Forearm" + s, nullptr, nullptr, vec3(0, -0.27f, 0));
    part(*forearm, "Lower" + s, f.forearm, f.skin, vec3(0, -0.12f, 0));
    part(*forearm, "Hand" + s, f.hand, f.skin, vec3(0, -0.27f, 0));
    // Each joint is placed relative to the one above it: hip at 0.9, knee at 0.9 - 0.42 = 0.48,
    // shoe at 0.48 - 0.44 = 0.04. Changing one offset moves everything below it, and the feet must
    // still meet y = 0.
    GameObject* leg = part(*model, "Leg" + s, nullptr, nullptr, vec3(side * 0.085f, 0.9f, 0));
    part(*leg, "Thigh" + s, f.thigh, f.legs, vec3(0, -0.2f, 0));
    GameObject* shin = part(*leg, "Shin" + s, nullptr, nullptr, vec3(0, -0.42f, 0));
    part(*shin, "Calf" + s, f.shin, f.legs, vec3(0, -0.2f, 0));
    part(*shin, "Shoe" + s, f.shoe, f.shoes, vec3(0, -0.44f, 0.04f));
  }
}

// `tag` serves as both the object's name and its tag.
GameObject* marker(GameObject& root, const std::string& tag, vec3 at) {
  GameObject* go = GameObject::create(tag, &root.transform());
  go->setTag(tag);
  go->setLayer(kIgnoreRaycastLayer);
  go->transform().setLocalPosition(at);
  auto* box = go->addComponent<engine::BoxCollider>();
  box->setTrigger(true);
  box->setSize(vec3(0.4f, 2.2f, 3.0f));
  // Half the height of 2.2, so the box reaches from the marker's own level up to 2.2 rather than
  // being centred on it.
  box->setCenter(vec3(0, 1.1f, 0));
  return go;
}

// An empty name means the parent itself carries the source, and one already there is reused with
// only its volume changed. Any other name creates a new child at each call.
engine::AudioSource* source(GameObject& parent, const std::string& name, float volume) {
  GameObject* go = name.empty() ? &parent : GameObject::create(name, &parent.transform());
  auto* s = go->getComponent<engine::AudioSource>();
  if (!s) s = go->addComponent<engine::AudioSource>();
  s->volume = volume;
  return s;
}

}  // namespace

GirlAnimations* buildBystander() {
  const TargetKit::Figure& f = TargetKit::shared().figure;
  GameObject* girl = GameObject::create("Girl");
  girl->setTag("Girl");
  buildFigure(*girl);
  // A bullet kills her only through a body; kinematic, she walks by her transform and
  // stands upright until her death sets her free.
  auto* shape = girl->addComponent<engine::CapsuleCollider>();
  shape->setCenter(vec3(0, 0.95f, 0));
  shape->setRadius(0.28f);
  shape->setHeight(1.95f);
  auto* body = girl->addComponent<engine::Rigidbody>();
  body->setMass(50);
  body->setKinematic(true);
  body->setFrozenRotation(engine::AxisMask::XYZ);
  auto* anim = girl->addComponent<engine::Animator>();
  // Both directions play the same walk clip; her turn, not the clip, tells them apart.
  anim->addState("step_right", f.walk);
  anim->addState("step_left", f.walk);
  anim->addState("clapping", f.clap);
  anim->addState("death", f.death);
  // Added last, so the collider, body and animator are already on the object when this component
  // is attached.
  return girl->addComponent<GirlAnimations>();
}

// Both arguments may be null: without a canvas the wind object has no parent, and without a player
// no source is set up for one.
void buildShootingSounds(GameObject* canvas, GameObject* player) {
  const TargetKit& kit = TargetKit::shared();
  GameObject* go = GameObject::create("SoundsBottleShooting");
  source(*go, "", 0.9f);
  auto* sounds = go->addComponent<SoundsBottleShooting>();
  sounds->ShootingPlayer = player;
  if (player) source(*player, "", 0.22f);
  GameObject* wind = GameObject::create("WindAudio", canvas ? &canvas->transform() : nullptr);
  source(*wind, "", 0.3f);
  sounds->CanvasAudioSource = wind;
  sounds->BreathSound = kit.breath;
  sounds->WindSound = kit.wind;
  sounds->AppreciationSoundAry = kit.praise;
  sounds->clapSound = kit.clap;
  sounds->GirlKilled = kit.cry;
  // kit.points runs from the highest score to the lowest, so index i stands for 10 - 2 * i points.
  sounds->ten_Points = kit.points[0];
  sounds->eight_Points = kit.points[1];
  sounds->six_Points = kit.points[2];
  sounds->four_Points = kit.points[3];
  sounds->two_Points = kit.points[4];
  sounds->archerSoundObj = source(*go, "ArcherSound", 1);
  // Praise plays from "GirlData": here, beside the other reactions, so every level hears it.
  source(*go, "GirlData", 0.85f);
  GameObject* glass = GameObject::create("GlassSound");
  source(*glass, "", 0.85f);
  glass->addComponent<bullethitsound>()->glasssound = kit.glass;

  // The hooks capture nothing and look up the instance at each call, so they hold no pointer to
  // this object and do nothing when there is no instance.
  ShootingHooks::applySoundClipOnPlayer = [] {
    if (SoundsBottleShooting* s = SoundsBottleShooting::instance.get()) s->ApplySoundClipOnPlayer();
  };
  ShootingHooks::playWindSound = [] {
    if (SoundsBottleShooting* s = SoundsBottleShooting::instance.get()) s->PlayWindSound();
  };
}

void placeBystander(GirlAnimations* girl, GameObject& root, const std::optional<BystanderPath>& path, int level) {
  if (!path) {
    // The warning is given only while she is still active, so a repeated call for a level without
    // a path stays quiet.
    if (girl && girl->gameObject().activeSelf()) {
      engine::logWarning("Level " + std::to_string(level) + " has no bystander path markers; she stays out of it");
      girl->gameObject().setActive(false);
    }
    return;
  }
  // "path02" turns her to walk towards +x and "path01" back: path02 goes at the left end.
  const vec3 left = path->from.x <= path->to.x ? path->from : path->to;
  const vec3 right = path->from.x <= path->to.x ? path->to : path->from;
  // For a path from x = 4 to x = -2, left is -2 and right is 4 whichever end came first, so
  // "path01" stands at 4 and "path02" at -2.
  GameObject* a = marker(root, "path01", right);
  GameObject* b = marker(root, "path02", left);
  // The markers are created even when there is no bystander to walk between them.
  if (!girl) return;
  // She walks in the layout's axes: her turns are local yaws.
  girl->transform().setParent(&root.transform(), false);
  // Three tenths of the way from the left end: between -2 and 4 she starts at x = -0.2, clear of
  // both ends.
  girl->transform().setLocalPosition(glm::mix(left, right, 0.3f));
  // The figure is modelled facing +z, so a yaw of 90 points her along +x, towards "path01".
  girl->transform().setLocalEulerAngles(vec3(0, 90, 0));
  girl->WaypointsAry = {a, b};
}
