#include "game/scenes/GamePlayScene.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Settings.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Sky.h"
#include "game/gameplay/GameDialogs_LS6.h"
#include "game/gameplay/GameManager_LS6.h"
#include "game/gameplay/LevelIntro.h"
#include "game/gameplay/LevelManger.h"
#include "game/gameplay/ObjectiveHandler.h"
#include "game/gameplay/ShootingHooks.h"
#include "game/gameplay/TimeController.h"
#include "game/scenes/Environments.h"
#include "game/scenes/LevelData.h"
#include "game/scenes/LevelEntrance.h"
#include "game/scenes/LevelLayouts.h"
#include "game/scenes/PlaceholderBystander.h"
#include "game/menus/OnEnableDisable.h"
#include "game/scenes/SceneWidgets.h"
#include "game/shooting/AS_BulletHiter.h"
#include "game/shooting/Gun.h"
#include "game/shooting/RifleModel.h"
#include "game/shooting/SniperRig.h"
#include "game/shooting/SniperTriggerOnTouch.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::Ref;
using engine::vec2;
using engine::vec3;

constexpr Color kPanelDim{0, 0, 0, 0.55f};
constexpr Color kPanelBox{0.1f, 0.13f, 0.18f, 0.92f};
constexpr Color kHudBox{0, 0, 0, 0.45f};
const vec2 kCentre{0.5f, 0.5f};
const vec2 kTop{0.5f, 1.0f};
const vec2 kTopLeft{0.0f, 1.0f};
const vec2 kTopRight{1.0f, 1.0f};

std::vector<engine::SkyMaterialRef> makeSkies() {
  std::vector<engine::SkyMaterialRef> skies;
  for (const char* look : {"clear_day", "dawn", "desert", "sunset", "overcast"})
    skies.push_back(engine::SkyMaterial::preset(look));
  auto noon = engine::SkyMaterial::preset("clear_day");
  noon->name = "high_noon";
  noon->top = Color{0.12f, 0.32f, 0.7f, 1};
  noon->horizon = Color{0.62f, 0.78f, 0.95f, 1};
  skies.push_back(noon);
  for (const char* look : {"night", "storm", "arctic"}) skies.push_back(engine::SkyMaterial::preset(look));
  return skies;
}

void setShown(GameObject* go, bool on) {
  if (go) go->setActive(on);
}

/// A full-screen panel: dim backdrop, a centred box with a title; returns the box to add buttons to.
GameObject* panel(GameObject* canvas, const std::string& name, const std::string& title, GameObject*& root) {
  root = widgets::group(canvas, name);
  widgets::fullImage(root, "Dim", kPanelDim);
  engine::Image* boxImage = widgets::image(root, "Box", kCentre, vec2(560, 420), vec2(0), kPanelBox);
  widgets::text(&boxImage->gameObject(), "Title", title, kTop, vec2(520, 80), vec2(0, -60), 44);
  return &boxImage->gameObject();
}

engine::Button* panelButton(GameObject* box, const std::string& name, const std::string& label, int row,
                            std::function<void()> f = {}) {
  return widgets::button(box, name, label, kCentre, vec2(300, 64), vec2(0, 40.0f - row * 84.0f), std::move(f));
}

}  // namespace

void buildGamePlayScene(engine::Scene&) {
  const LevelData& data = LevelData::shared();
  const int currentLevel = engine::Settings::getInt("CurrentLevel", 0);
  checkLevelValues();

  // [SECTION] Central components
  GameObject* managerObject = GameObject::create("LevelManager");
  managerObject->addComponent<engine::AudioSource>();
  auto* levels = managerObject->addComponent<LevelManger>();
  GameObject* controllerObject = GameObject::create("GameManager");
  controllerObject->addComponent<engine::AudioSource>();
  auto* controller = controllerObject->addComponent<GameManager_LS6>();
  controller->buttonSound = engine::AudioClip::click("button");
  GameObject* dialogsObject = GameObject::create("GameDialogs");
  dialogsObject->addComponent<engine::AudioSource>();
  auto* dialogs = dialogsObject->addComponent<GameDialogs_LS6>();
  dialogs->buttonSound = controller->buttonSound;
  dialogs->lvlComplete = engine::AudioClip::tone(880, 0.6f, 0.4f, "level_complete");
  dialogs->lvlFail = engine::AudioClip::tone(196, 0.8f, 0.4f, "level_fail");
  auto* objectives = GameObject::create("ObjectiveHandler")->addComponent<ObjectiveHandler>();
  auto* timer = GameObject::create("TimeController")->addComponent<TimeController>();
  timer->timeToCompleteLevels = data.timeToCompleteLevels;

  for (const auto& list : data.objectives) {
    Level lv;
    for (const ObjectiveData& o : list) {
      Objective obj;
      obj.type = o.type;
      for (const ObjectiveObjectData& a : o.AsociatedObjects) obj.AsociatedObjects.push_back({a.DisableOnNext, {}});
      lv.All.push_back(std::move(obj));
    }
    objectives->AllObjectives.push_back(std::move(lv));
  }

  // [SECTION] Player rig: the sniper rig is placed per level; "Player" under it carries the view.
  // Its on-screen controls go first under the canvas, so every panel lies above them.
  GameObject* canvas = widgets::canvas("Canvas");
  SniperRigOptions rigOptions;
  rigOptions.canvas = canvas;
  SniperRig parts;
  buildSniperRig(rigOptions, &parts);
  GameObject* rig = parts.root;
  Gun* gun = parts.gun;
  engine::Camera* camera = parts.viewCamera;
  camera->gameObject().addComponent<engine::AudioSource>();
  // The weapon finish bought in the shop tints the rifle's metal.
  if (engine::Transform* receiver = gun->transform().find("Model/Receiver"))
    if (auto* r = receiver->gameObject().getComponent<engine::MeshRenderer>()) dialogs->Gun22 = r->material;
  if (!dialogs->Gun22) dialogs->Gun22 = engine::Material::makeLit(Color{0.22f, 0.22f, 0.24f, 1}, "Gun22");
  dialogs->Gun1 = rifleFinish(1);
  dialogs->Gun2 = rifleFinish(2);
  dialogs->Gun3 = rifleFinish(3);

  // [SECTION] Bystander
  GameObject* girl = GameObject::create("Girl");
  girl->setTag("Girl");
  GameObject* figure = GameObject::create("Figure", &girl->transform());
  figure->transform().setLocalPosition(vec3(0, 0.85f, 0));
  figure->addComponent<engine::MeshRenderer>(engine::Mesh::capsule(0.25f, 1.7f),
                                             engine::Material::makeLit(Color{0.85f, 0.3f, 0.45f, 1}, "Dress"));
  GameObject* head = GameObject::create("Head", &girl->transform());
  head->transform().setLocalPosition(vec3(0, 1.78f, 0));
  head->addComponent<engine::MeshRenderer>(engine::Mesh::sphere(0.14f),
                                           engine::Material::makeLit(Color{0.93f, 0.78f, 0.65f, 1}, "Skin"));
  GameObject::create("GirlData", &girl->transform())->addComponent<engine::AudioSource>();
  // A bullet kills her only when her collider moves with a body; kinematic, she walks by her transform.
  auto* girlShape = girl->addComponent<engine::CapsuleCollider>();
  girlShape->setCenter(vec3(0, 0.95f, 0));
  girlShape->setRadius(0.28f);
  girlShape->setHeight(1.95f);
  auto* girlBody = girl->addComponent<engine::Rigidbody>();
  girlBody->setKinematic(true);
  girlBody->setUseGravity(false);
  auto* bystander = girl->addComponent<PlaceholderBystander>();
  bystander->deathCry = engine::AudioClip::tone(520, 0.5f, 0.35f, "girl_cry");

  // [SECTION] Hooks into the weapon side
  ShootingHooks::clear();
  ShootingHooks::setClip = [](engine::Component& c, int clip) {
    if (auto* g = dynamic_cast<Gun*>(&c)) g->Clip = clip;
  };
  ShootingHooks::setDrawGui = [](bool on) { Gun::drawGui = on; };
  ShootingHooks::openImpactGate = [] { AS_BulletHiter::chek = true; };
  Gun::drawGui = true;

  // [SECTION] Level content
  levels->Player = rig;
  levels->GirlObject = girl;
  levels->Environments = makeEnvironmentTemplates();
  GameObject* placements = GameObject::create("PlayerPositions");
  for (std::size_t i = 0; i < data.placements.size(); ++i) {
    GameObject* p = GameObject::create("PlayerPosition_" + std::to_string(i), &placements->transform());
    p->transform().setPosition(data.placements[i].position);
    p->transform().setEulerAngles(data.placements[i].rotation);
    levels->PlayerPositionLevelVise.push_back(p);
  }
  GameObject* spawns = GameObject::create("LevelObjectsSpawn");
  for (const LevelEntry& e : data.levels) {
    GameObject* s = GameObject::create("Spawn_" + std::to_string(e.level), &spawns->transform());
    s->transform().setPosition(e.spawn.position);
    s->transform().setEulerAngles(e.spawn.rotation);
    levels->LevelObjectsSpawn.push_back(s);
    const auto k = static_cast<std::size_t>(e.level - 1);
    levels->ActiveLevels.push_back(
        makeLayoutTemplate(e, k < data.objectives.size() ? &data.objectives[k] : nullptr, objectives, bystander));
    levels->TotalBullets.push_back(e.TotalBullets);
    levels->hitArcherTargetLvlWise.push_back(e.hitArcherTargetLvlWise);
  }
  levels->skybox = makeSkies();
  levels->playerGun = gun;
  levels->clip = engine::AudioClip::click("level_sound");
  engine::Sky::setMaterial(levels->skybox.front());

  // [SECTION] HUD
  GameObject* wind = GameObject::create("WindAudio", &canvas->transform());
  auto* windSource = wind->addComponent<engine::AudioSource>();
  ShootingHooks::playWindSound = [source = Ref<engine::AudioSource>(windSource)] {
    if (engine::AudioSource* s = source.get()) {
      s->clip = engine::AudioClip::wind(4, "wind");
      s->loop = true;
      s->volume = 0.35f;
      s->play();
    }
  };

  GameObject* hud = widgets::group(canvas, "RccCanvas");
  engine::Image* objectiveBox = widgets::image(hud, "ObjectivePanel", kTop, vec2(460, 56), vec2(0, -40), kHudBox);
  levels->textStatment = widgets::text(&objectiveBox->gameObject(), "ObjectiveText", "", kCentre, vec2(440, 50),
                                       vec2(0), 30);
  engine::Image* targetBox = widgets::image(hud, "TargetPanel", kTopLeft, vec2(200, 56), vec2(230, -40), kHudBox);
  widgets::text(&targetBox->gameObject(), "TargetLabel", "Targets", kCentre, vec2(120, 50), vec2(-30, 0), 24);
  levels->texttarget = widgets::text(&targetBox->gameObject(), "TargetCount", "0", kCentre, vec2(60, 50),
                                     vec2(62, 0), 30, engine::TextAnchor::MiddleCenter, Color{1, 0.85f, 0.3f, 1});
  engine::Image* timeBox = widgets::image(hud, "TimePanel", kTopRight, vec2(160, 56), vec2(-100, -40), kHudBox);
  timer->timecounterText = widgets::text(&timeBox->gameObject(), "TimeCounter", "00:00", kCentre, vec2(150, 50),
                                         vec2(0), 32);
  engine::Image* coinBox = widgets::image(hud, "CoinPanel", kTopRight, vec2(160, 44), vec2(-100, -104), kHudBox);
  dialogs->Coins = widgets::text(&coinBox->gameObject(), "Coins", "0", kCentre, vec2(150, 40), vec2(0), 26,
                                 engine::TextAnchor::MiddleCenter, Color{1, 0.82f, 0.2f, 1});
  engine::Image* archery = widgets::image(hud, "ArcheryCounter", kTopLeft, vec2(200, 44), vec2(230, -104), kHudBox);
  dialogs->archerTargetCountObj = &archery->gameObject();
  widgets::text(&archery->gameObject(), "HitsLabel", "Hits", kCentre, vec2(70, 40), vec2(-60, 0), 22);
  dialogs->archerTargetCountText = widgets::text(&archery->gameObject(), "HitCount", "0", kCentre, vec2(50, 40),
                                                 vec2(5, 0), 26);
  widgets::text(&archery->gameObject(), "HitSlash", "/", kCentre, vec2(20, 40), vec2(38, 0), 26);
  dialogs->archerTargetTotalText = widgets::text(&archery->gameObject(), "HitTotal", "0", kCentre, vec2(50, 40),
                                                 vec2(70, 0), 26);
  dialogs->archerTargetHitScore = widgets::text(hud, "ArcheryHitScore", "", kCentre, vec2(200, 90), vec2(0, 120),
                                                64, engine::TextAnchor::MiddleCenter, Color{1, 0.9f, 0.2f, 1});
  setShown(&dialogs->archerTargetHitScore->gameObject(), false);
  engine::Image* hint = widgets::image(hud, "HintPanel", kCentre, vec2(640, 60), vec2(0, -220), kHudBox);
  objectives->lastcheckpointtext = widgets::text(&hint->gameObject(), "HintText", "", kCentre, vec2(620, 56),
                                                 vec2(0), 26);
  setShown(&hint->gameObject(), false);
  dialogs->RccCanvas = hud;

  // The rig's controls (drag zone, scope slider, bullet counter) go while a panel covers the view.
  dialogs->mobileControls = parts.controls;
  dialogs->GameControls = parts.controls;

  engine::Button* pause = widgets::button(canvas, "PauseBtn", "II", kTopLeft, vec2(80, 56), vec2(60, -40));
  pause->onClick.add(Ref<engine::Component>(controller), "OnTapPause");
  dialogs->PauseBtn = &pause->gameObject();
  setShown(&pause->gameObject(), false);

  engine::Image* attempt = widgets::image(canvas, "AttemptImage", kTop, vec2(360, 50), vec2(0, -110), kHudBox);
  widgets::text(&attempt->gameObject(), "AttemptText",
                currentLevel >= 1 && currentLevel <= 50 ? "Level " + std::to_string(currentLevel) : "Level", kCentre,
                vec2(340, 46), vec2(0), 28);
  controller->AttemptImage = &attempt->gameObject();

  GameObject* intro = widgets::group(canvas, "IntroBanner");
  widgets::text(intro, "IntroText", "Get ready!", kCentre, vec2(600, 100), vec2(0, 140), 56);
  setShown(intro, false);

  GameObject* timeUp = widgets::group(canvas, "TimeUpPanel");
  timer->TimeUptext = widgets::text(timeUp, "TimeUpText", "", kCentre, vec2(900, 120), vec2(0, 150), 54,
                                    engine::TextAnchor::MiddleCenter, Color{1, 0.35f, 0.3f, 1});
  setShown(timeUp, false);

  // [SECTION] The Play control: it hides its own panel when pressed.
  GameObject* playPanel = widgets::group(canvas, "PlayPanel");
  widgets::fullImage(playPanel, "Dim", Color{0, 0, 0, 0.35f});
  widgets::text(playPanel, "PlayHint", "Hold to aim, release to fire", kCentre, vec2(700, 60), vec2(0, -130), 28);
  engine::Button* play = widgets::button(playPanel, "PlayButton", "PLAY", kCentre, vec2(260, 90), vec2(0, 0));
  play->onClick.add(Ref<engine::Component>(controller), "StartGame");
  play->onClick.add(Ref<engine::Component>(controller), "HideAttempts");
  play->onClick.add([p = Ref<GameObject>(playPanel)] { setShown(p.get(), false); });
  controller->PlayButton = playPanel;
  setShown(playPanel, false);

  // [SECTION] Panels
  GameObject* pausedRoot = nullptr;
  GameObject* pausedBox = panel(canvas, "PausedPanel", "Paused", pausedRoot);
  panelButton(pausedBox, "ResumeBtn", "Resume", 0)->onClick.add(Ref<engine::Component>(controller), "OnTapResume");
  // The dialogs hide the controls with the pause panel but never show them again: resuming does.
  pausedBox->transform().find("ResumeBtn")->gameObject().getComponent<engine::Button>()->onClick.add(
      [p = Ref<GameObject>(pausedRoot), c = Ref<GameObject>(parts.controls)] {
        setShown(p.get(), false);
        setShown(c.get(), true);
      });
  panelButton(pausedBox, "RestartBtn", "Restart", 1)->onClick.add(Ref<engine::Component>(controller), "OnTapRestart");
  panelButton(pausedBox, "MainMenuBtn", "Main menu", 2)->onClick.add(Ref<engine::Component>(controller), "OnTapMain");
  dialogs->pausedPanel = pausedRoot;

  GameObject* successRoot = nullptr;
  GameObject* successBox = panel(canvas, "SuccessPanel", "Level complete!", successRoot);
  widgets::text(successBox, "Reward", "+200 coins", kCentre, vec2(400, 50), vec2(0, 110), 30,
                engine::TextAnchor::MiddleCenter, Color{1, 0.82f, 0.2f, 1});
  engine::Button* next = panelButton(successBox, "NextBtn", "Next", 0);
  next->onClick.add(Ref<engine::Component>(controller), "OnTapNext");
  controller->ContinueBtn = &next->gameObject();
  panelButton(successBox, "RestartBtn", "Restart", 1)->onClick.add(Ref<engine::Component>(controller), "OnTapRestart");
  panelButton(successBox, "MainMenuBtn", "Main menu", 2)->onClick.add(Ref<engine::Component>(controller), "OnTapMain");
  dialogs->successPanel = successRoot;

  GameObject* failedRoot = nullptr;
  GameObject* failedBox = panel(canvas, "FailedPanel", "Level failed", failedRoot);
  panelButton(failedBox, "RestartBtn", "Try again", 0)->onClick.add(Ref<engine::Component>(controller), "OnTapRestart");
  panelButton(failedBox, "MainMenuBtn", "Main menu", 1)->onClick.add(Ref<engine::Component>(controller), "OnTapMain");
  dialogs->failedPanel = failedRoot;

  GameObject* commercialRoot = nullptr;
  GameObject* commercialBox = panel(canvas, "CommercialPanel", "Commercial break", commercialRoot);
  panelButton(commercialBox, "CloseBtn", "Close", 1)->onClick.add(Ref<engine::Component>(controller), "closeCAdds");
  dialogs->commercialpanel = commercialRoot;
  controller->CAdd = commercialRoot;
  controller->obj1 = rig;

  // Panels over the view take touch shooting away while they are up, and give it back a
  // moment after they close, so the press that closes one does not also fire.
  for (GameObject* p : {pausedRoot, successRoot, failedRoot, commercialRoot}) {
    p->addComponent<OnEnableDisable>()->sniperShootOnTouch = parts.trigger;
    setShown(p, false);
  }

  // The fade between objectives covers everything, and never takes presses.
  engine::Image* fade = widgets::fullImage(canvas, "FadeImage", Color{0, 0, 0, 0});
  fade->raycastTarget = false;
  objectives->toFade = fade;
  setShown(&fade->gameObject(), false);

  // [SECTION] Intro: shows its banner for the intro delay after Play, then starts the objectives.
  auto* introComponent = GameObject::create("LevelIntro")->addComponent<LevelIntro>();
  introComponent->Cam = camera;
  introComponent->ToEnable.push_back(intro);
  introComponent->delay = data.introDelay;
}
