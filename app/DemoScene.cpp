/*
 * Builds a small outdoor shooting range entirely in code: textures, scenery, props, sounds,
 * particles and an on-screen interface. The builder creates the objects first, then hands a few of
 * them to one behaviour component, which animates the range every frame and breaks and restores a
 * single bottle. The space key and the on-screen button both go through breakBottle. The behaviour
 * and the callbacks hold their objects as Refs and test them before use, so a missing piece is
 * skipped.
 */
#include "app/DemoScene.h"

#include "engine/core/Scene.h"

#include <cmath>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sky.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Overlay.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"

namespace app {
namespace {

using namespace engine;

// [SECTION] Textures made in code

float hashNoise(int x, int y, int seed) {
  // Unsigned arithmetic wraps on overflow by definition; the same products in int would be
  // undefined. The result depends only on the arguments, so the textures come out the same on
  // every run.
  std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u +
                    static_cast<std::uint32_t>(seed) * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  // Keeps the low 16 bits, giving 0 to 1 with both ends possible.
  return static_cast<float>((h ^ (h >> 16)) & 0xFFFF) / 65535.0f;
}

TextureRef grassTexture() {
  auto t = std::make_shared<Texture>(128, 128, "grass");
  for (int y = 0; y < 128; ++y)
    for (int x = 0; x < 128; ++x) {
      // Three layers of noise, in cells of 1, 4 and 16 pixels, mix fine speckle with broad
      // patches. The weights add up to 1, so n stays within 0 to 1.
      const float n = 0.55f * hashNoise(x, y, 1) + 0.3f * hashNoise(x / 4, y / 4, 2) + 0.15f * hashNoise(x / 16, y / 16, 3);
      t->setPixel(x, y, {0.78f + 0.3f * n, 0.85f + 0.25f * n, 0.7f + 0.2f * n, 1});
    }
  return t;
}

TextureRef woodTexture() {
  auto t = std::make_shared<Texture>(64, 64, "wood");
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      // The stripes run along y and repeat about every 7 pixels (2 pi / 0.9). The noise shifts
      // them by a fixed amount within each block of 8 x 16 pixels, so the grain changes from one
      // board to the next.
      const float grain = 0.5f + 0.5f * std::sin(static_cast<float>(x) * 0.9f + 3.0f * hashNoise(x / 8, y / 16, 4));
      // Rows 0, 16, 32 and 48 are dark joints, making four boards.
      const bool seam = (y % 16) == 0;
      // Away from the joints the brightness stays between 0.86 and 0.96, well above the 0.55 of a
      // joint.
      const float v = seam ? 0.55f : 0.86f + 0.1f * grain * (0.7f + 0.3f * hashNoise(x, y, 5));
      t->setPixel(x, y, {v, v, v, 1});
    }
  return t;
}

TextureRef ringTexture() {
  auto t = std::make_shared<Texture>(64, 64, "ring");
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      // 31.5 is the true middle of 64 pixels, between 31 and 32, which keeps the ring symmetrical.
      const float d = std::hypot(static_cast<float>(x) - 31.5f, static_cast<float>(y) - 31.5f);
      // Opaque at radius 27 and fading to nothing 4 pixels either way: radius 25 gives 0.5, and 23
      // and 31 give 0. The ring therefore ends just inside the texture's edge.
      const float a = std::clamp(1.0f - std::abs(d - 27.0f) / 4.0f, 0.0f, 1.0f);
      t->setPixel(x, y, {1, 1, 1, a});
    }
  return t;
}

TextureRef crosshairTexture() {
  auto t = std::make_shared<Texture>(32, 32, "crosshair");
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      // The lines are two pixels thick because an even size has no middle pixel. Pixels 13 to 18
      // stay empty in both directions, leaving the aim point uncovered.
      const bool line = (x == 15 || x == 16 || y == 15 || y == 16) && !(x > 12 && x < 19 && y > 12 && y < 19);
      t->setPixel(x, y, line ? Color{1, 1, 1, 0.9f} : Color::clear());
    }
  return t;
}

// [SECTION] The demo's behaviour

// Breaks a bottle when the button is pressed, brings it back two seconds later, turns the
// target and draws a crosshair with the overlay.
class DemoRange : public Component {
 public:
  // These fields are filled in by buildDemoScene after the component is added. Each Ref is tested
  // before use, so one left empty only loses its own effect.
  Ref<MeshRenderer> bottle;
  Ref<ParticleSystem> shards;
  Ref<AudioSource> glass;
  Ref<GameObject> target;
  Ref<Image> timer;
  TextureRef crosshair;
  AudioClipRef breakClip = AudioClip::glassBreak();

  void breakBottle() {
    log("Demo: bottle broken");
    // The emission rate doubles as the size of the burst: the scene sets 40, so 40 shards fly at
    // once.
    if (auto* s = shards.get()) s->emit(static_cast<int>(std::lround(s->emissionRate)));
    if (auto* a = glass.get()) {
      // A slightly different pitch each time keeps repeated breaks from sounding identical.
      a->pitch = Random::range(0.95f, 1.0f);
      a->playOneShot(breakClip);
    }
    // Only the renderer is switched off; the object stays, so it can simply be shown again.
    if (auto* b = bottle.get()) b->setEnabled(false);
    // Breaking again while the bottle is hidden replays the burst and the sound and starts the
    // wait over.
    respawnIn_ = 2;
  }

  void onUpdate() override {
    // 20 degrees a second, scaled by the frame time so the speed does not depend on the frame
    // rate: a full turn takes 18 seconds.
    if (auto* t = target.get()) t->transform().rotate(vec3(0, 0, 1), 20 * Time::deltaTime());
    // Fills over four seconds, then starts again from empty: at 5 seconds the fill is 0.25.
    if (auto* i = timer.get()) i->setFillAmount(static_cast<float>(std::fmod(Time::time() / 4.0, 1.0)));
    // The first test stops the countdown once it has run out; without it the bottle would be
    // enabled again on every later frame.
    if (respawnIn_ > 0 && (respawnIn_ -= Time::deltaTime()) <= 0)
      if (auto* b = bottle.get()) b->setEnabled(true);
    // Comes after the countdown, so a press starts a full two seconds instead of losing this
    // frame's share at once. If the bottle returns on the same frame, the press hides it again.
    if (Input::keyPressed(Key::Space)) breakBottle();
  }

  void onOverlay() override {
    const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    // Half of the 32-pixel texture is taken off each way, so its middle falls on the middle of the
    // screen at any size.
    Overlay::texture({w / 2 - 16, h / 2 - 16, 32, 32}, crosshair);
    OverlayStyle style;
    style.fontSize = 16;
    style.alignment = TextAnchor::LowerRight;
    style.textColor = {1, 1, 1, 0.85f};
    // The box ends 20 pixels short of the right edge (w - 420 + 400), and the text is aligned to
    // that side.
    Overlay::label({w - 420, h - 40, 400, 30}, "Space or the button breaks a bottle", style);
  }

  std::string typeName() const override { return "DemoRange"; }

 private:
  // Seconds until the bottle returns; zero or less means none is waiting.
  float respawnIn_ = 0;
};

// [SECTION] Building

GameObject* shape(const std::string& name, MeshRef mesh, MaterialRef material, vec3 position, vec3 scale = vec3(1.0f),
                  vec3 euler = vec3(0.0f), Transform* parent = nullptr) {
  // Position, scale and rotation are relative to the parent; without one they are the world
  // values.
  GameObject* go = GameObject::create(name, parent);
  go->transform().setLocalPosition(position);
  go->transform().setLocalScale(scale);
  go->transform().setLocalEulerAngles(euler);
  // Both references were taken by value, so moving them on leaves the caller's own untouched. The
  // builder relies on this to share one mesh or material among many objects.
  go->addComponent<MeshRenderer>(std::move(mesh), std::move(material));
  return go;
}

GameObject* uiObject(const std::string& name, Transform* parent, vec2 anchor, vec2 size, vec2 position) {
  GameObject* go = GameObject::create(name, parent);
  go->addComponent<UiRect>()->place(anchor, size, position);
  return go;
}

Text* label(const std::string& name, Transform* parent, const std::string& text, int size, TextAnchor align, Color c) {
  GameObject* go = GameObject::create(name, parent);
  // The text fills its parent, so a label's place and size are set by the object it is put under.
  go->addComponent<UiRect>()->stretchToParent();
  auto* t = go->addComponent<Text>();
  t->text = text;
  t->fontSize = size;
  t->alignment = align;
  t->color = c;
  // Text lies over controls such as the button; as a raycast target it could take the press meant
  // for them.
  t->raycastTarget = false;
  return t;
}

}  // namespace

void buildDemoScene(Scene&) {
  Sky::applyPreset("sunset");
  // Set after the preset, so these values hold whatever the preset chose.
  Sky::fog().enabled = true;
  Sky::fog().density = 0.012f;

  // Camera and light.
  GameObject* cam = GameObject::create("Main Camera");
  cam->setTag("MainCamera");
  cam->transform().setPosition({0, 1.65f, -2.2f});
  // Must follow setPosition, since the direction is worked out from where the camera stands. It
  // looks about 5.5 degrees down, 0.6 lower over a distance of 6.2.
  cam->transform().lookAt({0, 1.05f, 4});
  auto* camera = cam->addComponent<Camera>();
  camera->fieldOfView = 55;
  cam->addComponent<AudioListener>();
  auto* wind = cam->addComponent<AudioSource>();
  wind->clip = AudioClip::wind();
  wind->loop = true;
  // The same value the volume slider starts with further down; change both together.
  wind->volume = 0.3f;
  wind->playOnStart = true;

  GameObject* sun = GameObject::create("Sun");
  sun->transform().setEulerAngles({28, -35, 0});
  auto* light = sun->addComponent<Light>();
  light->color = {1.0f, 0.82f, 0.62f, 1};
  light->intensity = 1.15f;

  // Ground and horizon.
  auto ground = Material::makeLit({0.42f, 0.56f, 0.27f, 1}, "ground");
  ground->mainTexture = grassTexture();
  ground->textureScale = vec2(0.25f);
  shape("Ground", Mesh::plane(300, 300, 8), ground, {0, 0, 0});
  auto hill = Material::makeLit({0.33f, 0.45f, 0.25f, 1}, "hill");
  auto hillFar = Material::makeLit({0.38f, 0.42f, 0.36f, 1}, "hill far");
  // One mesh serves all three hills, stretched differently and with its middle below the ground so
  // that only the upper part shows.
  const auto sphere = Mesh::sphere(1, 32, 16);
  shape("Hill", sphere, hill, {-40, -4, 70}, {45, 14, 30});
  shape("Hill", sphere, hillFar, {30, -6, 95}, {60, 20, 35});
  shape("Hill", sphere, hill, {75, -3, 60}, {30, 10, 25});
  auto trunk = Material::makeLit({0.35f, 0.24f, 0.14f, 1}, "bark");
  auto leaves = Material::makeLit({0.16f, 0.34f, 0.14f, 1}, "leaves");
  const auto cone = Mesh::cone(1.6f, 4.5f, 16);
  const auto trunkMesh = Mesh::cylinder(0.18f, 1.6f, 10);
  for (int i = 0; i < 9; ++i) {
    // The sines spread the trees unevenly but identically on every run. Steps of 6.5 with a shift
    // of at most 2 either way keep neighbours at least 2.5 apart in x; z stays between 21 and 31.
    const float x = -26.0f + 6.5f * i + 2.0f * std::sin(i * 1.7f), z = 26.0f + 5.0f * std::cos(i * 2.3f);
    GameObject* tree = GameObject::create("Tree");
    tree->transform().setPosition({x, 0, z});
    // Comes to 1.1 plus or minus 0.25, so trees are between 0.85 and 1.35 times their basic size.
    tree->transform().setLocalScale(vec3(0.8f + 0.25f * std::sin(i * 3.1f) + 0.3f));
    // Trunk and crown are children of the tree, so its position and scale carry both. Half the
    // trunk's height of 1.6 is 0.8, which puts its foot on the ground.
    shape("Trunk", trunkMesh, trunk, {0, 0.8f, 0}, vec3(1), vec3(0), &tree->transform());
    shape("Crown", cone, leaves, {0, 1.4f, 0}, vec3(1), vec3(0), &tree->transform());
  }

  // Fence line behind the targets.
  auto fenceWood = Material::makeLit({0.55f, 0.42f, 0.3f, 1}, "fence");
  fenceWood->mainTexture = woodTexture();
  const auto post = Mesh::cylinder(0.07f, 1.3f, 10);
  const auto rail = Mesh::box({2.5f, 0.1f, 0.05f});
  // Nine posts from x = -10 to 10 leave eight gaps, so the last post gets no rails. Each rail is
  // 2.5 long and centred 1.25 past its post, reaching exactly to the next.
  for (int i = 0; i <= 8; ++i) {
    const float x = -10 + 2.5f * i;
    shape("FencePost", post, fenceWood, {x, 0.65f, 9});
    if (i < 8) {
      shape("FenceRail", rail, fenceWood, {x + 1.25f, 0.9f, 9});
      shape("FenceRail", rail, fenceWood, {x + 1.25f, 0.45f, 9});
    }
  }

  // Crates.
  auto crate = Material::makeLit({0.78f, 0.58f, 0.36f, 1}, "crate");
  crate->mainTexture = woodTexture();
  const auto box = Mesh::box();
  shape("Crate", box, crate, {-4.2f, 0.5f, 3}, vec3(1), {0, 12, 0});
  shape("Crate", box, crate, {-3.0f, 0.4f, 3.6f}, vec3(0.8f), {0, -20, 0});
  // Rests on the first crate, whose top is at 1.0: half of this one's 0.7 brings its middle to
  // 1.35.
  shape("Crate", box, crate, {-3.9f, 1.35f, 3.1f}, vec3(0.7f), {0, 35, 0});
  shape("Crate", box, crate, {4.4f, 0.45f, 4.5f}, vec3(0.9f), {0, 5, 0});
  auto barrel = Material::makeLit({0.62f, 0.16f, 0.12f, 1}, "barrel");
  barrel->specular = 0.4f;
  shape("Barrel", Mesh::cylinder(0.4f, 1.1f, 20), barrel, {3.3f, 0.55f, 3.9f});

  // The table with bottles.
  auto tableWood = Material::makeLit({0.6f, 0.44f, 0.3f, 1}, "table");
  tableWood->mainTexture = woodTexture();
  // 0.08 thick around 0.9, so it spans 0.86 to 0.94: the legs are 0.86 high to meet it and the
  // bottles stand at 0.94.
  shape("TableTop", Mesh::box({3.2f, 0.08f, 0.9f}), tableWood, {0, 0.9f, 4});
  // The remainder of i picks left or right and the half picks front or back: i = 2 gives x = -1.45
  // and z = 4.35.
  for (int i = 0; i < 4; ++i)
    shape("TableLeg", Mesh::box({0.08f, 0.86f, 0.08f}), tableWood, {(i % 2 ? 1.45f : -1.45f), 0.43f, (i / 2 ? 4.35f : 3.65f)});
  const auto bottleMesh = Mesh::bottle(0.42f, 0.055f, 24);
  const Color bottleColors[5] = {{0.12f, 0.55f, 0.22f, 0.62f}, {0.45f, 0.24f, 0.08f, 0.7f}, {0.82f, 0.92f, 0.95f, 0.35f},
                                 {0.1f, 0.45f, 0.3f, 0.6f}, {0.55f, 0.3f, 0.1f, 0.68f}};
  MeshRenderer* firstBottle = nullptr;
  for (int i = 0; i < 5; ++i) {
    // Every bottle gets a material of its own because the colours and opacities differ; the mesh
    // is shared.
    auto glassMat = Material::makeGlass(bottleColors[i], "bottle glass");
    GameObject* b = shape("Bottle", bottleMesh, glassMat, {-1.2f + 0.6f * i, 0.94f, 4});
    // Only this bottle, at x = -1.2, is handed to the behaviour; the other four are scenery and
    // never break.
    if (!firstBottle) firstBottle = b->getComponent<MeshRenderer>();
  }

  // The archery target on a stand, turning slowly.
  GameObject* stand = shape("TargetStand", Mesh::box({0.1f, 1.6f, 0.1f}), fenceWood, {2.8f, 0.8f, 6.2f});
  (void)stand;
  // Its middle is 0.1 in front of the stand's. With a thickness of 0.08 its back is at z = 6.14
  // and the stand's front at 6.15, so it can turn without cutting into the wood.
  GameObject* targetObj = shape("ArcheryTarget", Mesh::ringTarget(0.75f, 0.08f), Material::makeLit(Color::white(), "target"),
                                {2.8f, 1.6f, 6.1f});

  // Shards and the glass sound at the first bottle.
  GameObject* burst = GameObject::create("BottleShards");
  // The middle of the first bottle: it stands at 0.94 and is 0.42 high, which gives 1.15. Move
  // both together.
  burst->transform().setPosition({-1.2f, 1.15f, 4});
  burst->transform().setEulerAngles({-90, 0, 0});
  auto* shards = burst->addComponent<ParticleSystem>();
  shards->look = ParticleLook::Shard;
  shards->startColor = {0.5f, 0.9f, 0.55f, 0.9f};
  // The same colour with zero opacity, so the shards fade out without changing hue.
  shards->endColor = {0.5f, 0.9f, 0.55f, 0};
  shards->startSpeed = 3;
  shards->startSize = 0.06f;
  shards->startLifetime = 1.3f;
  shards->spreadAngle = 70;
  // Read by breakBottle as the number of shards in one burst.
  shards->emissionRate = 40;
  auto* glass = burst->addComponent<AudioSource>();
  glass->spatialBlend = 1;

  // Dust drifting over the range.
  GameObject* dust = GameObject::create("Dust");
  dust->transform().setPosition({0, 0.2f, 6});
  dust->transform().setEulerAngles({-90, 0, 0});
  auto* dustPs = dust->addComponent<ParticleSystem>();
  dustPs->startColor = {1.0f, 0.86f, 0.62f, 0.35f};
  dustPs->endColor = {1.0f, 0.86f, 0.62f, 0};
  dustPs->startSpeed = 0.6f;
  dustPs->startSize = 0.12f;
  dustPs->startLifetime = 4;
  dustPs->gravity = -0.01f;
  dustPs->shapeRadius = 5;
  // At 12 a second, each lasting 4 seconds, about 48 specks are in the air once the stream has
  // settled.
  dustPs->emissionRate = 12;
  dustPs->playOnStart = true;

  // A sighting line towards the target.
  GameObject* laser = GameObject::create("SightLine");
  auto* line = laser->addComponent<LineRenderer>();
  // Ends at z = 6.05, just in front of the target's face at 6.06, so the tip is not buried in it.
  line->positions = {{1.3f, 1.25f, 1.2f}, {2.8f, 1.6f, 6.05f}};
  line->startWidth = 0.01f;
  line->endWidth = 0.03f;
  line->startColor = {1, 0.15f, 0.1f, 0.0f};
  line->endColor = {1, 0.15f, 0.1f, 0.8f};

  // UI: title, hint, timer ring, slider, button.
  GameObject* canvasObj = GameObject::create("Canvas");
  auto* canvas = canvasObj->addComponent<Canvas>();
  // Interface sizes and positions below are chosen for this resolution.
  canvas->referenceResolution = {1280, 720};
  canvas->matchWidthOrHeight = 0.5f;
  Transform* root = &canvasObj->transform();

  // 235 and 66 are half of the 430 x 92 panel plus a margin of 20.
  GameObject* titlePanel = uiObject("TitlePanel", root, {0, 1}, {430, 92}, {235, -66});
  titlePanel->addComponent<Image>()->color = {0.05f, 0.06f, 0.09f, 0.55f};
  titlePanel->getComponent<Image>()->raycastTarget = false;
  label("Title", &uiObject("TitleText", &titlePanel->transform(), {0.5f, 0.62f}, {400, 46}, {0, 0})->transform(),
        "SHARDSHOT", 40, TextAnchor::MiddleLeft, {1.0f, 0.86f, 0.45f, 1});
  label("Subtitle", &uiObject("SubtitleText", &titlePanel->transform(), {0.5f, 0.22f}, {400, 26}, {0, 0})->transform(),
        "Demo range — bottles, targets, sunset", 18, TextAnchor::MiddleLeft, {0.92f, 0.92f, 0.9f, 1});

  GameObject* ring = uiObject("TimerRing", root, {1, 1}, {64, 64}, {-56, -56});
  auto* ringImage = ring->addComponent<Image>();
  ringImage->texture = ringTexture();
  ringImage->color = {1.0f, 0.75f, 0.2f, 1};
  ringImage->fillMethod = FillMethod::Radial360;
  ringImage->raycastTarget = false;

  GameObject* sliderObj = uiObject("VolumeSlider", root, {0.5f, 0}, {260, 18}, {-250, 60});
  sliderObj->addComponent<Image>()->color = {0.1f, 0.1f, 0.12f, 0.7f};
  auto* slider = sliderObj->addComponent<Slider>();
  GameObject* fill = uiObject("Fill", &sliderObj->transform(), {0, 0}, {0, 0}, {0, 0});
  // Replaces the zero size given at creation; the slider then works on this rectangle through
  // fillRect.
  fill->getComponent<UiRect>()->stretchToParent();
  fill->addComponent<Image>()->color = {0.95f, 0.6f, 0.2f, 1};
  fill->getComponent<Image>()->raycastTarget = false;
  slider->fillRect = fill->getComponent<UiRect>();
  GameObject* handle = uiObject("Handle", &sliderObj->transform(), {0, 0.5f}, {22, 30}, {0, 0});
  handle->addComponent<Image>()->color = {0.98f, 0.95f, 0.9f, 1};
  slider->handleRect = handle->getComponent<UiRect>();
  // Matches the wind's starting volume, so the handle shows the true value before anyone touches
  // it.
  slider->setValueWithoutNotify(0.3f);
  // Holds a Ref and not the bare pointer, so the callback can tell when the source is gone. The
  // slider's value is used as the volume without any scaling.
  slider->onValueChanged.add([wind_ = Ref<AudioSource>(wind)](float v) {
    if (auto* w = wind_.get()) w->volume = v;
  });
  label("VolumeLabel", &uiObject("VolumeText", root, {0.5f, 0}, {260, 24}, {-250, 88})->transform(), "Wind volume", 16,
        TextAnchor::MiddleCenter, {1, 1, 1, 0.9f});

  GameObject* button = uiObject("PlayButton", root, {0.5f, 0}, {240, 64}, {0, 70});
  auto* buttonImage = button->addComponent<Image>();
  buttonImage->color = {0.92f, 0.42f, 0.12f, 1};
  auto* btn = button->addComponent<Button>();
  btn->pressedColor = {0.7f, 0.7f, 0.7f, 1};
  label("PlayLabel", &button->transform(), "BREAK A BOTTLE", 24, TextAnchor::MiddleCenter, Color::white());

  // Built last, because it is given pieces made throughout the function.
  GameObject* logic = GameObject::create("DemoRange");
  auto* range = logic->addComponent<DemoRange>();
  range->bottle = firstBottle;
  range->shards = shards;
  range->glass = glass;
  range->target = targetObj;
  range->timer = ringImage;
  range->crosshair = crosshairTexture();
  // Runs the same breakBottle as the space key, so both give the same burst, sound and two-second
  // wait.
  btn->onClick.add([r = Ref<DemoRange>(range)] {
    if (auto* d = r.get()) d->breakBottle();
  });
}

// Hands over the builder itself instead of calling it, so registering creates no objects here.
void registerDemoScene(SceneManager& scenes) { scenes.registerScene("Demo", buildDemoScene); }

}  // namespace app
