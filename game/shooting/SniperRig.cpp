#include "game/shooting/SniperRig.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/MadeAssets.h"
#include "engine/core/Template.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "game/shooting/AS_Bullet.h"
#include "game/shooting/FPSController.h"
#include "game/shooting/FPSInputController.h"
#include "game/shooting/Gun.h"
#include "game/shooting/GunHanddle.h"
#include "game/shooting/RifleModel.h"
#include "game/shooting/SniperTriggerOnTouch.h"
#include "game/shooting/SniperZoom.h"
#include "game/shooting/UiBullets.h"
#include "kits/fps/CharacterMotor.h"
#include "kits/touch/TouchZone.h"

using engine::AnimationClip;
using engine::Color;
using engine::GameObject;
using engine::vec2;
using engine::vec3;

namespace {

using Prop = AnimationClip::Property;

// [SECTION] Pictures

// The hip-fire crosshair: four short bars around a gap and a centre dot, white with a dark rim.
engine::TextureRef makeCrosshair() {
  const int n = 64;
  auto t = std::make_shared<engine::Texture>(n, n, "crosshair");
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) t->setPixel(x, y, Color::clear());
  auto bar = [&](int x0, int y0, int x1, int y1) {
    for (int y = y0 - 1; y <= y1 + 1; ++y)
      for (int x = x0 - 1; x <= x1 + 1; ++x) {
        if (x < 0 || y < 0 || x >= n || y >= n) continue;
        const bool core = x >= x0 && x <= x1 && y >= y0 && y <= y1;
        if (core) t->setPixel(x, y, Color::white());
        else if (t->pixel(x, y).a == 0) t->setPixel(x, y, {0, 0, 0, 0.6f});
      }
  };
  const int c = n / 2;
  bar(c - 1, c + 6, c, n - 8);   // up
  bar(c - 1, 7, c, c - 7);       // down
  bar(7, c - 1, c - 7, c);       // left
  bar(c + 6, c - 1, n - 8, c);   // right
  bar(c - 1, c - 1, c, c);       // dot
  return t;
}

// The scope picture: black outside the lens, a clear lens with a fine cross, thick posts
// towards the rim and dots along the cross. The fine cross stops short of the centre, so
// the point of aim is an open gap and a bottle a few pixels wide stays visible in it. Only
// its coverage is kept, one byte a pixel (it is drawn tinted black); its pixels are worked
// out when first drawn, and let go once GL has them.
engine::TextureRef makeScope() {
  const int n = 512;
  return engine::Texture::deferredCoverage(n, n, "scope", [n](std::vector<std::uint8_t>& out) {
    const float c = n / 2.0f, lens = n * 0.49f;
    for (int y = 0; y < n; ++y)
      for (int x = 0; x < n; ++x) {
        const float dx = x + 0.5f - c, dy = y + 0.5f - c;
        const float r = std::sqrt(dx * dx + dy * dy);
        float alpha = 0;  // black where it is not clear
        if (r > lens) {
          alpha = 1;
        } else if (r > lens - 6) {
          alpha = (r - (lens - 6)) / 6;  // soft rim
        } else {
          const float ax = std::fabs(dx), ay = std::fabs(dy);
          const float gap = n * 0.022f;
          const bool fine = (ax < 0.8f && ay > gap) || (ay < 0.8f && ax > gap);
          const bool post = (ax < 3.5f && ay > n * 0.16f) || (ay < 3.5f && ax > n * 0.16f);
          bool dot = false;
          for (int k = 1; k <= 4; ++k) {
            const float s = k * n * 0.032f;
            dot = dot || (std::hypot(ax - s, ay) < 2.2f) || (std::hypot(ax, ay - s) < 2.2f);
          }
          if (fine || post || dot) alpha = 1;
        }
        out[static_cast<std::size_t>(y) * n + static_cast<std::size_t>(x)] =
            static_cast<std::uint8_t>(std::clamp(alpha, 0.0f, 1.0f) * 255.0f + 0.5f);
      }
    return true;
  });
}

// [SECTION] Rifle model and its animation

void addPoseClips(engine::Animation& anim) {
  auto idle = std::make_shared<AnimationClip>("Idle", 3.0f, engine::WrapMode::Loop);
  idle->key("Model", Prop::Position, 0, vec3(0)).key("Model", Prop::Position, 1.5f, {0, 0.004f, 0});
  idle->key("Model", Prop::Position, 3, vec3(0));
  anim.addClip(idle, "Idle");

  auto shoot = std::make_shared<AnimationClip>("Shoot", 0.35f);
  shoot->key("Model", Prop::Position, 0, vec3(0)).key("Model", Prop::Position, 0.05f, {0, 0.012f, -0.08f});
  shoot->key("Model", Prop::Position, 0.35f, vec3(0));
  shoot->key("Model", Prop::Rotation, 0, vec3(0)).key("Model", Prop::Rotation, 0.05f, {-9, 0, 0});
  shoot->key("Model", Prop::Rotation, 0.35f, vec3(0));
  anim.addClip(shoot, "Shoot");

  // Lift the handle, pull it back (the case flies out at about a third), push and lower it.
  auto bolt = std::make_shared<AnimationClip>("Bolt", 1.1f);
  const vec3 rest{0.035f, 0.03f, 0.02f};
  bolt->key("Model/Bolt", Prop::Rotation, 0, vec3(0)).key("Model/Bolt", Prop::Rotation, 0.2f, {0, 0, 75});
  bolt->key("Model/Bolt", Prop::Rotation, 0.75f, {0, 0, 75}).key("Model/Bolt", Prop::Rotation, 0.95f, vec3(0));
  bolt->key("Model/Bolt", Prop::Position, 0.2f, rest).key("Model/Bolt", Prop::Position, 0.4f, rest - vec3(0, 0, 0.09f));
  bolt->key("Model/Bolt", Prop::Position, 0.6f, rest - vec3(0, 0, 0.09f)).key("Model/Bolt", Prop::Position, 0.75f, rest);
  bolt->key("Model", Prop::Rotation, 0, vec3(0)).key("Model", Prop::Rotation, 0.3f, {0, -4, 12});
  bolt->key("Model", Prop::Rotation, 1.0f, vec3(0));
  anim.addClip(bolt, "Bolt");

  // Tilt the rifle, drop the magazine and bring a full one back.
  auto reload = std::make_shared<AnimationClip>("Reload", 2.0f);
  reload->key("Model", Prop::Rotation, 0, vec3(0)).key("Model", Prop::Rotation, 0.4f, {25, 0, -18});
  reload->key("Model", Prop::Rotation, 1.5f, {25, 0, -18}).key("Model", Prop::Rotation, 1.9f, vec3(0));
  reload->key("Model", Prop::Position, 0, vec3(0)).key("Model", Prop::Position, 0.4f, {0, -0.06f, 0});
  reload->key("Model", Prop::Position, 1.5f, {0, -0.06f, 0}).key("Model", Prop::Position, 1.9f, vec3(0));
  const vec3 magRest{0, -0.05f, 0.14f};
  reload->key("Model/Mag", Prop::Position, 0.45f, magRest).key("Model/Mag", Prop::Position, 0.7f, magRest - vec3(0, 0.4f, 0));
  reload->key("Model/Mag", Prop::Position, 1.1f, magRest - vec3(0, 0.4f, 0)).key("Model/Mag", Prop::Position, 1.4f, magRest);
  anim.addClip(reload, "Reload");
  anim.setClip("Idle");
}

// [SECTION] Templates

engine::TemplateRef makeImpactTemplate(const std::string& name, Color from, Color to, float speed) {
  return engine::Template::make(name, [from, to, speed](GameObject& root) {
    auto* ps = root.addComponent<engine::ParticleSystem>();
    ps->playOnStart = true;
    ps->looping = false;
    ps->duration = 0.08f;
    ps->emissionRate = 300;
    ps->startLifetime = 0.6f;
    ps->startSpeed = speed;
    ps->startSize = 0.08f;
    ps->spreadAngle = 50;
    ps->gravity = 0.6f;
    ps->startColor = from;
    ps->endColor = to;
  });
}

engine::TemplateRef makeBulletTemplate() {
  auto dust = makeImpactTemplate("ImpactDust", {0.75f, 0.68f, 0.55f, 0.9f}, {0.6f, 0.55f, 0.45f, 0}, 3);
  auto sparks = makeImpactTemplate("ImpactSparks", {1, 0.85f, 0.4f, 1}, {1, 0.4f, 0.1f, 0}, 6);
  return engine::Template::make("SniperBullet", [dust, sparks](GameObject& root) {
    root.setLayer(kBulletLayer);
    root.setTag("Bullet");
    auto* body = root.addComponent<engine::Rigidbody>();
    body->setUseGravity(false);
    GameObject* look = GameObject::create("Tracer", &root.transform());
    look->setLayer(kBulletLayer);
    look->transform().setLocalEulerAngles({90, 0, 0});
    auto* r = look->addComponent<engine::MeshRenderer>(engine::Mesh::capsule(0.01f, 0.08f, 8),
                                                       engine::Material::makeUnlit({1, 0.85f, 0.45f, 1}, "Tracer"));
    r->setEnabled(false);  // the bullet shows it when it wakes
    auto* bullet = root.addComponent<AS_Bullet>();
    bullet->ParticleHit = dust;
    bullet->myParticle = sparks;
  });
}

engine::TemplateRef makeShellTemplate() {
  return engine::Template::make("SniperShell", [](GameObject& root) {
    root.setLayer(kWeaponLayer);
    GameObject* look = GameObject::create("Case", &root.transform());
    look->setLayer(kWeaponLayer);
    look->transform().setLocalEulerAngles({90, 0, 0});
    auto brass = engine::Material::makeLit({0.85f, 0.65f, 0.25f, 1}, "Brass");
    brass->specular = 0.7f;
    look->addComponent<engine::MeshRenderer>(engine::Mesh::cylinder(0.007f, 0.05f, 8), brass);
    auto* box = root.addComponent<engine::BoxCollider>();
    box->setSize({0.014f, 0.014f, 0.05f});
    auto* body = root.addComponent<engine::Rigidbody>();
    body->setMass(0.02f);
  });
}

// [SECTION] UI

GameObject* uiObject(GameObject* parent, const std::string& name) {
  GameObject* go = GameObject::create(name, parent ? &parent->transform() : nullptr);
  go->addComponent<engine::UiRect>();
  return go;
}

engine::Image* uiImage(GameObject* parent, const std::string& name, vec2 anchor, vec2 size, vec2 pos, Color color) {
  GameObject* go = uiObject(parent, name);
  go->getComponent<engine::UiRect>()->place(anchor, size, pos);
  auto* img = go->addComponent<engine::Image>();
  img->color = color;
  return img;
}

engine::Text* uiText(GameObject* parent, const std::string& name, const std::string& text, vec2 anchor, vec2 size,
                     vec2 pos, int fontSize) {
  GameObject* go = uiObject(parent, name);
  go->getComponent<engine::UiRect>()->place(anchor, size, pos);
  auto* t = go->addComponent<engine::Text>();
  t->text = text;
  t->fontSize = fontSize;
  t->color = Color::white();
  t->alignment = engine::TextAnchor::MiddleCenter;
  t->raycastTarget = false;
  return t;
}

// A vertical slider on the right edge: 0 at the bottom (scope down), one step per zoom level.
engine::Slider* buildScopeSlider(GameObject* hud, int levels) {
  // A light track: it must show over the scope's black mask as well as over the world.
  engine::Image* track = uiImage(hud, "ScopeSlider", {1, 0.5f}, {36, 280}, {-70, -40}, {0.55f, 0.6f, 0.65f, 0.4f});
  GameObject* go = &track->gameObject();
  // The slider moves the anchors along its axis; across it the fill spans the track and
  // the handle sits in the middle.
  GameObject* fill = uiObject(go, "Fill");
  auto* fillRect = fill->getComponent<engine::UiRect>();
  fillRect->anchorMin = {0, 0};
  fillRect->anchorMax = {1, 0};
  fillRect->sizeDelta = {0, 0};
  auto* fillImage = fill->addComponent<engine::Image>();
  fillImage->color = {0.35f, 0.75f, 0.95f, 0.7f};
  fillImage->raycastTarget = false;
  GameObject* handle = uiObject(go, "Handle");
  auto* handleRect = handle->getComponent<engine::UiRect>();
  handleRect->anchorMin = handleRect->anchorMax = {0.5f, 0};
  handleRect->sizeDelta = {56, 28};
  auto* handleImage = handle->addComponent<engine::Image>();
  handleImage->color = {0.92f, 0.95f, 1, 0.95f};
  auto* slider = go->addComponent<engine::Slider>();
  slider->direction = engine::SliderDirection::BottomToTop;
  slider->minValue = 0;
  slider->maxValue = static_cast<float>(std::max(1, levels - 1));
  slider->fillRect = fill->getComponent<engine::UiRect>();
  slider->handleRect = handle->getComponent<engine::UiRect>();
  slider->targetGraphic = handleImage;
  // Clear of the handle, which stands half out of the track at either end.
  uiText(go, "Label", "ZOOM", {0.5f, 1}, {80, 30}, {0, 46}, 18);
  return slider;
}

GameObject* makeCanvas() {
  GameObject* go = GameObject::create("SniperCanvas");
  auto* c = go->addComponent<engine::Canvas>();
  c->sortOrder = 1;
  c->referenceResolution = {1280, 720};
  c->matchWidthOrHeight = 0.5f;
  return go;
}

}  // namespace

GameObject* buildSniperRig(const SniperRigOptions& options, SniperRig* parts) {
  SniperRig rig;
  // On a desktop the left mouse button is the finger.
  engine::InputSystem::current().mouseAsTouch = true;

  // [SECTION] Body and view
  rig.root = GameObject::create("PlayerRig");
  rig.root->setTag("Player");
  auto* motor = rig.root->addComponent<kits::CharacterMotor>();
  motor->maxSpeed = 3;
  rig.player = GameObject::create("Player", &rig.root->transform());
  rig.player->addComponent<engine::AudioSource>()->loop = true;

  GameObject* view = GameObject::create("ViewCamera", &rig.player->transform());
  view->setTag("MainCamera");
  rig.viewCamera = view->addComponent<engine::Camera>();
  rig.viewCamera->fieldOfView = 60;
  rig.viewCamera->farClip = 1500;
  rig.viewCamera->setLayerDrawn(kWeaponLayer, false);
  view->addComponent<engine::AudioListener>();

  GameObject* weaponView = GameObject::create("WeaponCamera", &view->transform());
  rig.weaponCamera = weaponView->addComponent<engine::Camera>();
  rig.weaponCamera->depth = 1;
  rig.weaponCamera->clear = engine::CameraClear::DepthOnly;
  rig.weaponCamera->cullingMask = 1u << kWeaponLayer;
  rig.weaponCamera->fieldOfView = 55;
  rig.weaponCamera->nearClip = 0.01f;
  rig.weaponCamera->farClip = 10;

  // The input controller goes first: it hands this frame's drag to the look controller,
  // which turns the view in the same frame.
  rig.root->addComponent<FPSInputController>();
  rig.look = rig.root->addComponent<FPSController>();
  rig.look->motor = motor;
  rig.look->FPSCamera = rig.viewCamera;
  rig.look->FPSmain = rig.player;
  rig.look->GunView = rig.weaponCamera;
  rig.holder = rig.root->addComponent<GunHanddle>();
  rig.holder->FPScamera = rig.viewCamera;

  // [SECTION] The rifle
  GameObject* rifle = GameObject::create("SniperRifle", &view->transform());
  rifle->setLayer(kWeaponLayer);
  rifle->transform().setLocalPosition({0.2f, -0.19f, 0.42f});
  GameObject* model = GameObject::create("Model", &rifle->transform());
  model->setLayer(kWeaponLayer);
  buildRifleModel(model, kWeaponLayer);
  GameObject* shellSpawn = GameObject::create("ShellSpawn", &rifle->transform());
  shellSpawn->transform().setLocalPosition({0.04f, 0.04f, 0.08f});
  addPoseClips(*rifle->addComponent<engine::Animation>());
  auto* gunAudio = rifle->addComponent<engine::AudioSource>();
  gunAudio->volume = 0.9f;

  rig.gun = rifle->addComponent<Gun>();
  Gun& gun = *rig.gun;
  gun.Bullets = makeBulletTemplate();
  gun.Shell = makeShellTemplate();
  gun.ShellSpawn = shellSpawn;
  gun.NormalCamera = rig.viewCamera;
  gun.KickPower = 6;
  gun.ZoomFOVLists = {30, 15, 8, 4};
  // Pictures made once per run: every rebuild of the scene shares them.
  gun.CrosshairImg = engine::MadeAssets::get<engine::Texture>("rig/crosshair", makeCrosshair);
  gun.CrosshairZoom = engine::MadeAssets::get<engine::Texture>("rig/scope", makeScope);
  gun.SoundGunFire = engine::AudioClip::gunShot("sniper_shot");
  gun.SoundBoltStart = engine::AudioClip::click("bolt_open");
  gun.SoundBoltEnd = engine::AudioClip::click("bolt_close");
  gun.SoundReloadStart = engine::AudioClip::click("mag_out");
  gun.SoundReloadEnd = engine::AudioClip::click("mag_in");
  gun.audiosource = gunAudio;
  gun.InfinityAmmo = false;  // the level's bullets are all there is
  gun.AmmoPack = 0;
  gun.Clip = gun.ClipSize = options.clip;

  // [SECTION] On-screen controls
  GameObject* canvas = options.canvas ? options.canvas : makeCanvas();
  rig.controls = uiObject(canvas, "SniperControls");
  rig.controls->getComponent<engine::UiRect>()->stretchToParent();
  rig.controls->addComponent<kits::TouchZone>();  // the whole screen drags the view

  rig.slider = buildScopeSlider(rig.controls, static_cast<int>(gun.ZoomFOVLists.size()));
  rig.zoom = rig.slider->gameObject().addComponent<SniperZoom>();
  rig.zoom->slider = rig.slider;
  rig.slider->onValueChanged.add(engine::Ref<engine::Component>(rig.zoom), "SliderValue");

  engine::Image* panel = uiImage(rig.controls, "BulletsPanel", {0, 0}, {210, 64}, {20, 20}, {0, 0, 0, 0.45f});
  uiText(&panel->gameObject(), "BulletsLabel", "BULLETS", {0, 0.5f}, {120, 40}, {12, 0}, 22);
  engine::Text* count = uiText(&panel->gameObject(), "BulletsCount", std::to_string(options.clip), {1, 0.5f},
                               {70, 50}, {-12, 0}, 36);
  rig.counter = panel->gameObject().addComponent<UiBullets>();
  rig.counter->TotalBulletsText = count;
  rig.counter->gunScript = rig.gun;

  // [SECTION] Touch-and-hold trigger
  GameObject* triggerObject = GameObject::create("SniperTrigger", &rig.root->transform());
  rig.trigger = triggerObject->addComponent<SniperTriggerOnTouch>();
  rig.trigger->sniperZoomRef = rig.zoom;
  rig.trigger->currentPlayer = rig.root;
  rig.trigger->ShootingUsingTouch = options.touchShooting;
  rig.trigger->onTouchStayTime = options.holdTime;

  if (parts) *parts = rig;
  return rig.root;
}
