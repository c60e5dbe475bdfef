/*
 * Fills a level's root with wandering creatures, spawners, vehicles on routes and, where the level
 * has one, a flight with the player's aircraft and enemy pilots. Data comes from EnemyData,
 * meshes, clips and sounds from the shared EnemyKit; small helpers create named child objects and
 * hang components on them. Creatures built in place and creatures made by spawners go through the
 * same dressing code, and their templates are cached in static maps. The caller's list of made
 * targets is read to load cargo onto vehicles, then extended with the enemy aircraft, so the
 * targets must be in it before the build starts.
 */
#include "game/scenes/EnemyLayouts.h"

#include <map>

#include "engine/anim/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "game/gameplay/GameManager.h"
#include "game/scenes/EnemyData.h"
#include "game/scenes/EnemyKit.h"
#include "game/scenes/FlightZones.h"
#include "game/shooting/DamageManager1.h"
#include "game/shooting/Enemy.h"
#include "game/shooting/EnemyDead.h"
#include "game/shooting/EnemySpawner.h"
#include "game/shooting/Hit_Body.h"
#include "game/shooting/Hit_Head.h"
#include "game/shooting/MySimpleWpSystem.h"
#include "game/shooting/PlayerManager.h"
#include "kits/aircombat/AIController.h"
#include "kits/aircombat/DamageManager.h"
#include "kits/aircombat/FlightSystem.h"
#include "kits/aircombat/Indicator.h"
#include "kits/aircombat/PlayerController.h"
#include "kits/aircombat/WeaponLauncher.h"
#include "kits/fps/NpcCharacter.h"

namespace {

using engine::GameObject;
using engine::vec3;

/// The layer the bullet's ray passes through: a creature's mover is not what a shot strikes.
constexpr int kWalkThrough = 2;
/// The enemy pilots' rounds: their speed (they lead the player by it) and their scatter in degrees.
constexpr float kEnemyShotSpeed = 420;
constexpr float kEnemySpread = 0.9f;

// A null parent gives an object without a parent. The position is set after parenting, so `at` is
// in the parent's space.
GameObject* child(GameObject* parent, const std::string& name, vec3 at) {
  GameObject* go = GameObject::create(name, parent ? &parent->transform() : nullptr);
  go->transform().setLocalPosition(at);
  return go;
}

GameObject* shape(GameObject* parent, const std::string& name, vec3 at, const engine::MeshRef& mesh,
                  const engine::MaterialRef& material) {
  GameObject* go = child(parent, name, at);
  go->addComponent<engine::MeshRenderer>(mesh, material);
  return go;
}

/// Spins its object about its own z axis (a propeller).
class Spin : public engine::Component {
 public:
  // Degrees: 1800 per second is five turns a second, or 30 degrees in a frame of 1/60 s.
  float degreesPerSecond = 1800;
  void onUpdate() override {
    transform().rotate(vec3(0, 0, 1), degreesPerSecond * engine::Time::deltaTime());
  }
  std::string typeName() const override { return "Spin"; }
};

// [SECTION] Creatures

/// The animal's model: body, head, four legs and a tail, named as its clips and dead body expect.
GameObject* animalModel(GameObject* parent, const EnemyKit::Animal& a) {
  // The model is a child of its own, so the clips and the fall can move it without turning the
  // root.
  GameObject* model = child(parent, "Model", vec3(0.0f));
  shape(model, "Body", vec3(0.0f), a.body, a.coat);
  shape(model, "Head", a.headCentre, a.head, a.coat);
  // These names run in the same order as `hips` (front left, front right, back left, back right);
  // reordering one without the other swaps the legs.
  const char* legs[] = {"LegFL", "LegFR", "LegBL", "LegBR"};
  for (int i = 0; i < 4; ++i) shape(model, legs[i], a.hips[i], a.leg, a.coat);
  shape(model, "Tail", a.tailRoot, a.tail, a.coat);
  return model;
}

/// What a creature leaves when shot: its model, falling over (to the left for a body shot,
/// to the right with the head dropped for a head shot), posed like the creature at first.
engine::TemplateRef deadBody(const EnemyKit::Animal& a, bool headShot) {
  // Kept for the whole run: a second creature of the same kind gets the templates already made.
  static std::map<std::string, engine::TemplateRef> made;
  // The key uses the kit entry's own kind, so an unknown kind that falls back to the deer shares
  // the deer's bodies. Both falls have the same template name, and the suffix alone keeps them
  // apart here.
  const std::string key = a.kind + (headShot ? "_head" : "_body");
  if (auto it = made.find(key); it != made.end()) return it->second;
  // `a` is captured by reference, so it has to be an entry of the shared kit and not a temporary
  // copy.
  auto t = engine::Template::make("Dead_" + a.kind, [&a, headShot](GameObject& root) {
    GameObject* model = animalModel(&root, a);
    auto* fall = model->addComponent<kits::FallOver>();
    fall->Angle = headShot ? -88.0f : 88.0f;
    // Scaled by hip height so that tall and short animals sink in proportion: hips at 0.8 give
    // 0.36.
    fall->Sink = a.hips[0].y * 0.45f;
    if (headShot)
      if (engine::Transform* head = model->transform().find("Head")) head->setLocalEulerAngles(vec3(50, 0, 0));
  });
  made[key] = t;
  return t;
}

/// Makes `go` a creature of this kind: its mover, its wandering, its damage keeper, its model
/// and the body parts a shot meets.
void dressCreature(GameObject* go, const std::string& kind) {
  const EnemyKit& kit = EnemyKit::shared();
  const EnemyKit::Animal& a = kit.animal(kind);
  go->setTag("Enemy");
  go->setLayer(kWalkThrough);
  auto* cc = go->addComponent<engine::CharacterController>();
  // The top of the head measured from the feet, since the head's box is centred on headCentre.
  const float tall = a.headCentre.y + a.headSize.y * 0.5f;
  cc->setRadius(std::max(0.25f, a.bodySize.x * 0.5f));
  // A capsule can't be shorter than its two round ends, hence the lower limit of twice the radius,
  // which must be set first. With the head's top at 1.35 and a body 0.4 wide, the radius is 0.25
  // (0.2 is raised to the minimum) and the height 1.35.
  cc->setHeight(std::max(tall, 2 * cc->radius()));
  // Half the height puts the capsule's foot at y = 0, and the extra 0.02 lifts it just clear of
  // the ground; a height of 1.35 gives a centre at 0.695.
  cc->setCenter(vec3(0, cc->height() * 0.5f + 0.02f, 0));
  go->addComponent<engine::AudioSource>()->spatialBlend = 1;

  auto* damage = go->addComponent<DamageManager1>();
  damage->hp = a.hp;
  damage->Score = a.score;
  // The order matters: the first two entries are the body-shot fall, the third is the head-shot
  // one.
  damage->deadbody = {deadBody(a, false), deadBody(a, false), deadBody(a, true)};
  damage->hitsound = {kit.hitCrack};
  auto* wander = go->addComponent<Enemy>();
  wander->Speed = a.speed;

  GameObject* model = animalModel(go, a);
  // The clips address parts by paths such as "Body" and "LegFL", so the Animation has to sit on
  // the model, their direct parent.
  auto* anim = model->addComponent<engine::Animation>();
  anim->addClip(kit.idle);
  anim->addClip(kit.run);
  anim->addClip(kit.walk);
  anim->cullingType = engine::Animation::Culling::BasedOnRenderers;
  wander->Myself = model;

  // The shot meets the body and the head (the creature's own mover passes through its parts).
  auto hitBox = [&](const char* part, vec3 size, vec3 centre) {
    // The result of find is used unchecked, so `part` must be a name that animalModel gives to one
    // of its children.
    GameObject* p = &model->transform().find(part)->gameObject();
    auto* box = p->addComponent<engine::BoxCollider>();
    box->setSize(size);
    box->setCenter(centre);
    return p;
  };
  // Body and head report to the same DamageManager1, so hits on either draw on one store of hp.
  auto* body = hitBox("Body", a.bodySize, a.bodyCentre)->addComponent<Hit_Body>();
  body->damageManage = damage;
  body->Sounds = {kit.hitCrack};
  // The head object already stands at headCentre, so its box needs just a small push forward
  // towards the muzzle: a head 0.3 deep moves it 0.09. The body object stands at the model's
  // origin and therefore takes the full bodyCentre.
  auto* head = hitBox("Head", a.headSize, vec3(0, 0, a.headSize.z * 0.3f))->addComponent<Hit_Head>();
  head->damageManage = damage;
  head->Sounds = {kit.hitCrack};
}

}  // namespace

GameObject* buildCreature(GameObject* parent, const std::string& kind, const std::string& name, vec3 at) {
  GameObject* go = child(parent, name, at);
  dressCreature(go, kind);
  return go;
}

namespace {

engine::TemplateRef creatureTemplate(const std::string& kind) {
  static std::map<std::string, engine::TemplateRef> made;
  if (auto it = made.find(kind); it != made.end()) return it->second;
  // The kind is captured by value, so the builder doesn't depend on the caller's string staying
  // alive.
  auto t = engine::Template::make("Creature_" + kind, [kind](GameObject& root) {
    dressCreature(&root, kind);
  });
  made[kind] = t;
  return t;
}

// [SECTION] Vehicles

GameObject* vehicle(GameObject& root, const VehicleData& v, MadeTargets& made) {
  const EnemyKit& kit = EnemyKit::shared();
  const EnemyKit::Vehicle& look = kit.vehicle(v.kind);
  // The route hangs on the root beside the vehicle, not under it; as a child of the vehicle its
  // waypoints would travel along with it.
  GameObject* route = child(&root, "Route_" + v.name, vec3(0.0f));
  for (std::size_t i = 0; i < v.route.size(); ++i) child(route, "wp" + std::to_string(i), v.route[i]);

  GameObject* go = child(&root, v.name, v.route.empty() ? vec3(0.0f) : v.route.front());
  // Faces the vehicle along its first leg. This needs two points, which must differ to give a
  // direction; with fewer the vehicle keeps its default rotation.
  if (v.route.size() >= 2) go->transform().setLocalRotation(engine::lookRotation(v.route[1] - v.route[0]));
  shape(go, "Body", vec3(0.0f), look.body, look.paint);
  for (const auto& [size, centre] : look.solids) {
    auto* box = go->addComponent<engine::BoxCollider>();
    box->setSize(size);
    box->setCenter(centre);
  }
  auto* driver = go->addComponent<MySimpleWpSystem>();
  driver->waypointsParentObj = route;
  driver->speed = v.speed;
  driver->turnSpeed = v.turnSpeed;
  driver->hasTires = true;
  // Tyre turn in degrees per fixed step: distance covered divided by radius, with the wheel
  // centre's height standing in for the radius. At speed 10, a step of 0.02 s and a height of 0.5,
  // that is 0.4 rad, about 22.9 degrees. The height must not be zero.
  driver->tyreRotationSpeed = glm::degrees(v.speed * engine::Time::fixedDeltaTime() / look.wheels[0].y);
  // At most one of these three flags is set; any other word in `end` leaves them all false.
  driver->stopAtDestinPoint = v.end == "stop";
  driver->resetToInitialPosition = v.end == "reset";
  driver->loopedWaypoints = v.end == "loop";
  // tyre1 to tyre4 follow the order of `wheels`: front left, front right, back left, back right.
  engine::Ref<GameObject>* tyres[] = {&driver->tyre1, &driver->tyre2, &driver->tyre3, &driver->tyre4};
  for (int i = 0; i < 4; ++i)
    *tyres[i] = shape(go, "Tyre" + std::to_string(i + 1), look.wheels[i], look.tyre, kit.tyreRubber);

  // The targets it carries ride on its load area, where the layout puts them on it.
  GameObject* load = child(go, "Load", look.bedTop);
  for (const std::string& name : v.cargo) {
    GameObject* cargo = nullptr;
    // The search runs to the end of the list, so the last of several targets with the same name is
    // taken.
    for (const auto& [n, g] : made)
      if (n == name) cargo = g;
    if (!cargo) {
      engine::log("Level layout: vehicle " + v.name + " carries " + name + ", which the layout does not have");
      continue;
    }
    // The target's position under its old parent is read before the move and applied again after
    // it, so the layout's numbers become an offset from the load area: a target at (0, 0, 1) ends
    // up one unit ahead of bedTop.
    const vec3 at = cargo->transform().localPosition();
    cargo->transform().setParent(&load->transform(), false);
    cargo->transform().setLocalPosition(at);
  }
  return go;
}

// [SECTION] Aircraft

kits::WeaponLauncher* launcher(GameObject* aircraft, const std::string& name, const engine::TemplateRef& shot, int ammo,
                               bool infinite, float rate, float reload, float spread, const engine::AudioClipRef& sound,
                               bool seeker = false) {
  const EnemyKit::Aircraft& frame = EnemyKit::shared().fighter;
  GameObject* go = child(aircraft, name, frame.nose);
  auto* w = go->addComponent<kits::WeaponLauncher>();
  w->WeaponName = name;
  w->Missile = shot;
  // A launcher starts full, with its maximum equal to its first load.
  w->Ammo = w->AmmoMax = ammo;
  w->InfinityAmmo = infinite;
  w->FireRate = rate;
  w->ReloadTime = reload;
  w->Spread = spread;
  w->SoundGun = sound;
  w->Seeker = seeker;
  w->Owner = aircraft;
  // Shots leave from under both wings in turn.
  for (float x : {-2.2f, 2.2f}) w->MissileOuter.emplace_back(child(go, "Muzzle", vec3(x, -0.3f, 0)));
  return w;
}

// The parts shared by the player and the enemy pilots: model, spinning propeller, collider, hit
// points and a looping engine hum. `at` and `heading` are in the root's space, with heading in
// degrees about y and 0 facing +z. Tags, flight and weapons are left to the caller.
GameObject* airframe(GameObject& root, const std::string& name, const EnemyKit::Aircraft& look, vec3 at, float heading,
                     int hp) {
  const EnemyKit& kit = EnemyKit::shared();
  GameObject* go = child(&root, name, at);
  go->transform().setLocalEulerAngles(vec3(0, heading, 0));
  shape(go, "Model", vec3(0.0f), look.airframe, look.paint);
  shape(go, "Propeller", look.nose, look.propeller, look.paint)->addComponent<Spin>();
  auto* box = go->addComponent<engine::BoxCollider>();
  box->setSize(look.size);
  box->setCenter(vec3(0, 0, 0.3f));
  go->addComponent<kits::DamageManager>()->HP = hp;
  auto* source = go->addComponent<engine::AudioSource>();
  source->spatialBlend = 1;
  source->clip = kit.engineHum;
  source->loop = true;
  source->volume = 0.35f;
  source->playOnStart = true;
  return go;
}

void flight(GameObject& root, const FlightData& f, MadeTargets& made) {
  const EnemyKit& kit = EnemyKit::shared();
  engine::Transform& space = root.transform();
  GameObject* me = airframe(root, "PlayerAircraft", kit.player, f.start, f.heading, f.hp);
  me->setTag("Player");
  auto* fly = me->addComponent<kits::FlightSystem>();
  fly->Speed = 48;
  // The layout gives the centre in the root's space, while the flight system gets it in world
  // space, so a moved root takes its flying area along.
  fly->AreaCentre = space.transformPoint(f.areaCentre);
  fly->AreaRadius = f.areaRadius;
  auto* death = me->addComponent<kits::DeathHandler>();
  death->Effect = kit.explosion;
  // The player's death reaches the scene's tally, whichever one the scene holds then.
  death->onDead.add([] {
    if (GameManager* game = engine::findObjectOfType<GameManager>()) game->GameOver();
  });
  // After the shot template come rounds, the unlimited flag, fire rate, reload time and spread.
  // The gun is unlimited, so its count of 0 is no limit; the missile launcher alone is marked as a
  // seeker.
  launcher(me, "GUN", kit.tracer, 0, true, 0.08f, 0, 0.5f, kit.gunShot);
  launcher(me, "CANNON", kit.shell, 24, false, 0.22f, 3, 0.3f, kit.cannonShot);
  launcher(me, "ROCKETS", kit.rocket, 8, false, 0.45f, 5, 0.8f, kit.rocketShot);
  launcher(me, "MISSILE", kit.missile, 4, false, 0.8f, 7, 0, kit.rocketShot, true);
  me->addComponent<kits::WeaponController>();
  me->addComponent<kits::PlayerController>();
  auto* cockpit = child(me, "Cockpit", vec3(0, 0.95f, 0.8f))->addComponent<engine::Camera>();
  cockpit->fieldOfView = 70;
  cockpit->farClip = 2500;
  // The cockpit camera starts switched off and is handed to the Indicator below.
  cockpit->setEnabled(false);
  auto* indicator = me->addComponent<kits::Indicator>();
  indicator->CockpitCamera.emplace_back(cockpit);
  me->addComponent<PlayerManager>();
  // The zones it flies into (gates, flak) see it: a body that moves as it is flown.
  me->addComponent<engine::Rigidbody>()->setKinematic(true);
  for (const GateData& g : f.gates) buildGate(root, g, made);
  for (const FlakZoneData& z : f.flak) buildFlakZone(root, z);

  for (const EnemyPilotData& e : f.enemies) {
    const vec3 centre = space.transformPoint(e.centre);
    // Start on the pattern, flying along it.
    using Pattern = kits::AIController::Pattern;
    // Any word other than "eight" or "line" means a circle.
    const Pattern pattern = e.pattern == "eight" ? Pattern::FigureEight
                            : e.pattern == "line" ? Pattern::Line
                                                  : Pattern::Circle;
    // Two nearby points of the pattern give the starting heading. They stay in the root's space
    // because airframe places its object locally, whereas the pilot's own Centre is the
    // world-space one.
    const vec3 p0 = kits::AIController::patternPoint(pattern, e.centre, e.radius, 0);
    const vec3 p1 = kits::AIController::patternPoint(pattern, e.centre, e.radius, 0.1f * e.direction);
    const vec3 d = p1 - p0;
    // atan2 takes x before z because heading 0 looks along +z: a step of (1, 0, 0) gives 90
    // degrees, (1, 0, 1) gives 45.
    GameObject* go = airframe(root, e.name, kit.fighter, p0, glm::degrees(std::atan2(d.x, d.z)), e.hp);
    go->setTag("Enemy");
    auto* dead = go->addComponent<EnemyDead>();
    dead->Effect = kit.explosion;
    // It falls away as a wreck where it was hit, flying on as it was.
    dead->onDead.add([aircraft = engine::Ref<GameObject>(go), wreck = kit.wreck] {
      if (const GameObject* a = aircraft.get())
        engine::instantiate(wreck, a->transform().position(), a->transform().rotation());
    });
    auto* engine = go->addComponent<kits::FlightSystem>();
    engine->Speed = e.speed;
    engine->TurnRate = 42;
    kits::WeaponLauncher* gun = launcher(go, "GUN", kit.enemyTracer, 0, true, 0.14f, 0, kEnemySpread, kit.gunShot);
    gun->Damage = e.damage;
    // The round's speed and the pilot's ShotSpeed below must stay the same constant, or the lead
    // would be worked out for a round of another speed.
    gun->Speed = kEnemyShotSpeed;
    go->addComponent<kits::WeaponController>();
    auto* pilot = go->addComponent<kits::AIController>();
    pilot->pattern = pattern;
    pilot->Centre = centre;
    pilot->Radius = e.radius;
    // Reduced to its sign, with 0 counting as forward.
    pilot->Direction = e.direction >= 0 ? 1.0f : -1.0f;
    pilot->AttackDistance = e.attackDistance;
    pilot->AttackTime = e.attackTime;
    pilot->PatrolTime = e.patrolTime;
    pilot->ShotSpeed = kEnemyShotSpeed;
    made.emplace_back(e.name, go);
  }
}

}  // namespace

// Vehicles are built before the flight, so cargo names are looked up among the targets the caller
// passed in, before any enemy aircraft join the list. A level without enemy data leaves the root
// and the list as they were.
void buildEnemyLayout(GameObject& root, int level, MadeTargets& made) {
  const EnemyLevel* data = EnemyData::shared().level(level);
  if (!data) return;
  for (const CreatureSpawn& c : data->creatures) buildCreature(&root, c.kind, c.name, c.position);
  for (const SpawnerData& s : data->spawners) {
    auto* spawner = child(&root, s.name, s.position)->addComponent<EnemySpawner>();
    // A kind listed twice is entered twice, both times with the same cached template.
    for (const std::string& kind : s.kinds) spawner->Objectman.push_back(creatureTemplate(kind));
    spawner->enemyCount = s.enemyCount;
    spawner->radius = s.radius;
    spawner->timeSpawn = s.timeSpawn;
  }
  for (const VehicleData& v : data->vehicles) vehicle(root, v, made);
  if (data->flight) {
    // An empty enemy list is logged but doesn't stop the build: the player's aircraft, gates and
    // flak zones are still made.
    if (data->flight->enemies.empty())
      engine::log("Level " + std::to_string(level) + ": a flight level without enemies; it ends when time runs out");
    flight(root, *data->flight, made);
  }
}
