#include "game/scenes/GamePlayScene.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Settings.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Sky.h"
#include "engine/ui/Canvas.h"
#include "game/gameplay/GameDialogs_LS6.h"
#include "game/gameplay/GameManager_LS6.h"
#include "game/gameplay/LevelIntro.h"
#include "game/gameplay/LevelManger.h"
#include "game/gameplay/ObjectiveHandler.h"
#include "game/gameplay/ShootingHooks.h"
#include "game/gameplay/TimeController.h"
#include "game/scenes/Environments.h"
#include "game/scenes/FlightMode.h"
#include "game/scenes/MenuArt.h"
#include "game/scenes/GamePlayFeel.h"
#include "game/scenes/LevelData.h"
#include "game/scenes/LevelEntrance.h"
#include "game/scenes/LevelLayouts.h"
#include "game/scenes/PromotionScene.h"
#include "game/scenes/ScoreDisplay.h"
#include "game/scenes/BystanderBuilder.h"
#include "game/menus/Gameplayprefab.h"
#include "game/menus/OnEnableDisable.h"
#include "game/menus/onenablefailsuccess.h"
#include "game/scenes/SceneWidgets.h"
#include "game/shooting/AS_BulletHiter.h"
#include "game/shooting/GirlAnimations.h"
#include "game/shooting/Gun.h"
#include "game/shooting/SniperRig.h"
#include "game/shooting/SniperTriggerOnTouch.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::Ref;
using engine::vec2;
using engine::vec3;

constexpr Color kPanelDim{0, 0, 0, 0.55f};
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

// Panel layout, from the box's top edge down: the title, then `extra` units of lines of
// the panel's own (a reward, a reason, settings), then the button rows.
constexpr float kTitleBand = 100;  // the title's centre sits 50 below the top
constexpr float kRowPitch = 80;
constexpr float kButtonHeight = 60;

/// A full-screen panel: dim backdrop, a centred box with a title, room for `extra` units of
/// lines below it and for `rows` buttons; returns the box to add them to.
GameObject* panel(GameObject* canvas, const std::string& name, const std::string& title, GameObject*& root,
                  int rows, float extra = 0) {
  root = widgets::group(canvas, name);
  widgets::fullImage(root, "Dim", kPanelDim);
  const float height = kTitleBand + extra + rows * kRowPitch + 24;
  // The menus' card and title: the dialogs of a level look like the screens around it.
  GameObject* box = &menuart::panel(root, "Box", kCentre, vec2(560, height), vec2(0))->gameObject();
  menuart::title(box, "Title", title, kTop, vec2(520, 64), vec2(0, -18), 44);
  return box;
}

/// A button on row `row` (0 first) of a panel made with `extra` units of lines.
engine::Button* panelButton(GameObject* box, const std::string& name, const std::string& label, int row,
                            float extra = 0, std::function<void()> f = {}) {
  // The way on is green, the way out orange, the rest blue, as on the menus.
  const std::string skin = row == 0 ? "green" : name == "MainMenuBtn" ? "orange" : "blue";
  engine::Button* b = menuart::button(box, name, label, kTop, vec2(300, kButtonHeight),
                                      vec2(0, -(kTitleBand + extra + row * kRowPitch + (kRowPitch - kButtonHeight) / 2)),
                                      skin, 28);
  if (f) b->onClick.add(std::move(f));
  return b;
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
  GameDialogs_LS6::modeOfLevel = [](int level) { return LevelData::shared().modeOf(level); };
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
  // The HUD and the panels stay readable over the scope's full-screen mask.
  canvas->getComponent<engine::Canvas>()->aboveOverlay = true;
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
  // The three finishes of the weapon screen.
  dialogs->Gun1 = menuart::gunFinishes()[0];
  dialogs->Gun2 = menuart::gunFinishes()[1];
  dialogs->Gun3 = menuart::gunFinishes()[2];

  // [SECTION] Bystander
  GirlAnimations* bystander = buildBystander();

  // [SECTION] Hooks into the weapon side
  ShootingHooks::clear();
  ShootingHooks::setClip = [](engine::Component& c, int clip) {
    if (auto* g = dynamic_cast<Gun*>(&c)) g->Clip = clip;
  };
  ShootingHooks::setDrawGui = [](bool on) { Gun::drawGui = on; };
  ShootingHooks::openImpactGate = [] { AS_BulletHiter::chek = true; };
  // Gun::drawGui is the run's, not the scene's: after Restart or Next the crosshair stays off
  // (the dialog cleared it) until Play shows the gameplay UI again.
  buildShootingSounds(canvas, parts.player);

  // [SECTION] Level content
  levels->Player = rig;
  levels->GirlObject = &bystander->gameObject();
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
  // Laid out from the screen's edges so that nothing overlaps from 4:3 to 21:9: pause and
  // targets at the top left, the objective in the middle, time and coins at the top right.
  GameObject* hud = widgets::group(canvas, "RccCanvas");
  engine::Image* objectiveBox = widgets::image(hud, "ObjectivePanel", kTop, vec2(380, 56), vec2(0, -20), kHudBox);
  levels->textStatment = widgets::text(&objectiveBox->gameObject(), "ObjectiveText", "", kCentre, vec2(370, 50),
                                       vec2(0), 28);
  engine::Image* targetBox = widgets::image(hud, "TargetPanel", kTopLeft, vec2(190, 56), vec2(112, -20), kHudBox);
  widgets::text(&targetBox->gameObject(), "TargetLabel", "Targets", kCentre, vec2(120, 50), vec2(-28, 0), 24);
  levels->texttarget = widgets::text(&targetBox->gameObject(), "TargetCount", "0", kCentre, vec2(60, 50),
                                     vec2(60, 0), 30, engine::TextAnchor::MiddleCenter, Color{1, 0.85f, 0.3f, 1});
  engine::Image* timeBox = widgets::image(hud, "TimePanel", kTopRight, vec2(160, 56), vec2(-20, -20), kHudBox);
  timer->timecounterText = widgets::text(&timeBox->gameObject(), "TimeCounter", "00:00", kCentre, vec2(150, 50),
                                         vec2(0), 32);
  engine::Image* coinBox = widgets::image(hud, "CoinPanel", kTopRight, vec2(160, 44), vec2(-20, -84), kHudBox);
  dialogs->Coins = widgets::text(&coinBox->gameObject(), "Coins", "0", kCentre, vec2(150, 40), vec2(0), 26,
                                 engine::TextAnchor::MiddleCenter, Color{1, 0.82f, 0.2f, 1});
  engine::Image* archery = widgets::image(hud, "ArcheryCounter", kTopLeft, vec2(190, 44), vec2(112, -84), kHudBox);
  dialogs->archerTargetCountObj = &archery->gameObject();
  widgets::text(&archery->gameObject(), "HitsLabel", "Hits", kCentre, vec2(70, 40), vec2(-55, 0), 22);
  dialogs->archerTargetCountText = widgets::text(&archery->gameObject(), "HitCount", "0", kCentre, vec2(50, 40),
                                                 vec2(5, 0), 26);
  widgets::text(&archery->gameObject(), "HitSlash", "/", kCentre, vec2(20, 40), vec2(36, 0), 26);
  dialogs->archerTargetTotalText = widgets::text(&archery->gameObject(), "HitTotal", "0", kCentre, vec2(50, 40),
                                                 vec2(66, 0), 26);
  dialogs->archerTargetHitScore = widgets::text(hud, "ArcheryHitScore", "", kCentre, vec2(200, 90), vec2(0, 120),
                                                64, engine::TextAnchor::MiddleCenter, Color{1, 0.9f, 0.2f, 1});
  setShown(&dialogs->archerTargetHitScore->gameObject(), false);
  engine::Image* hint = widgets::image(hud, "HintPanel", kCentre, vec2(600, 56), vec2(0, -200), kHudBox);
  objectives->lastcheckpointtext = widgets::text(&hint->gameObject(), "HintText", "", kCentre, vec2(580, 52),
                                                 vec2(0), 26);
  setShown(&hint->gameObject(), false);
  dialogs->RccCanvas = hud;

  // The rig's controls (drag zone, scope slider, bullet counter) go while a panel covers the view.
  dialogs->mobileControls = parts.controls;
  dialogs->GameControls = parts.controls;

  engine::Button* pause = menuart::iconButton(canvas, "PauseBtn", "icon_pause", kTopLeft, 64, vec2(24, -16));
  pause->onClick.add(Ref<engine::Component>(controller), "OnTapPause");
  dialogs->PauseBtn = &pause->gameObject();
  setShown(&pause->gameObject(), false);

  engine::Image* attempt = widgets::image(canvas, "AttemptImage", kTop, vec2(300, 48), vec2(0, -84), kHudBox);
  widgets::text(&attempt->gameObject(), "AttemptText",
                currentLevel >= 1 && currentLevel <= 50 ? "Level " + std::to_string(currentLevel) : "Level", kCentre,
                vec2(340, 46), vec2(0), 28);
  controller->AttemptImage = &attempt->gameObject();

  GameObject* intro = widgets::group(canvas, "IntroBanner");
  menuart::title(intro, "IntroText", "Get ready!", kCentre, vec2(600, 100), vec2(0, 140), 56);
  setShown(intro, false);

  // [SECTION] The Play control: it hides its own panel when pressed.
  GameObject* playPanel = widgets::group(canvas, "PlayPanel");
  widgets::fullImage(playPanel, "Dim", Color{0, 0, 0, 0.35f});
  widgets::text(playPanel, "PlayHint", "Hold to aim, release to fire", kCentre, vec2(700, 50), vec2(0, -105), 28);
  engine::Button* play = menuart::button(playPanel, "PlayButton", "PLAY", kCentre, vec2(300, 100), vec2(0, 0), "green", 50);
  play->onClick.add(Ref<engine::Component>(controller), "StartGame");
  play->onClick.add(Ref<engine::Component>(controller), "HideAttempts");
  play->onClick.add([p = Ref<GameObject>(playPanel)] { setShown(p.get(), false); });
  controller->PlayButton = playPanel;
  setShown(playPanel, false);

  // [SECTION] Panels
  // The pause panel carries the player's settings between its title and its buttons.
  constexpr float kPauseSettings = 176;
  GameObject* pausedRoot = nullptr;
  GameObject* pausedBox = panel(canvas, "PausedPanel", "Paused", pausedRoot, 3, kPauseSettings);
  panelButton(pausedBox, "ResumeBtn", "Resume", 0, kPauseSettings)
      ->onClick.add(Ref<engine::Component>(controller), "OnTapResume");
  // The dialogs hide the controls with the pause panel but never show them again: resuming does.
  pausedBox->transform().find("ResumeBtn")->gameObject().getComponent<engine::Button>()->onClick.add(
      [p = Ref<GameObject>(pausedRoot), c = Ref<GameObject>(parts.controls)] {
        setShown(p.get(), false);
        setShown(c.get(), true);
      });
  panelButton(pausedBox, "RestartBtn", "Restart", 1, kPauseSettings)
      ->onClick.add(Ref<engine::Component>(controller), "OnTapRestart");
  panelButton(pausedBox, "MainMenuBtn", "Main menu", 2, kPauseSettings)
      ->onClick.add(Ref<engine::Component>(controller), "OnTapMain");
  dialogs->pausedPanel = pausedRoot;

  // One line under the title: the reward on success, the reason on failure.
  constexpr float kResultLine = 56;
  GameObject* successRoot = nullptr;
  GameObject* successBox = panel(canvas, "SuccessPanel", "Level complete!", successRoot, 3, kResultLine);
  widgets::text(successBox, "Reward", "+200 coins", kTop, vec2(400, 44), vec2(0, -(kTitleBand - 12)), 30,
                engine::TextAnchor::MiddleCenter, Color{1, 0.82f, 0.2f, 1});
  engine::Button* next = panelButton(successBox, "NextBtn", "Next", 0, kResultLine);
  next->onClick.add(Ref<engine::Component>(controller), "OnTapNext");
  controller->ContinueBtn = &next->gameObject();
  panelButton(successBox, "RestartBtn", "Restart", 1, kResultLine)
      ->onClick.add(Ref<engine::Component>(controller), "OnTapRestart");
  panelButton(successBox, "MainMenuBtn", "Main menu", 2, kResultLine)
      ->onClick.add(Ref<engine::Component>(controller), "OnTapMain");
  dialogs->successPanel = successRoot;

  GameObject* failedRoot = nullptr;
  GameObject* failedBox = panel(canvas, "FailedPanel", "Level failed", failedRoot, 2, kResultLine);
  panelButton(failedBox, "RestartBtn", "Try again", 0, kResultLine)
      ->onClick.add(Ref<engine::Component>(controller), "OnTapRestart");
  panelButton(failedBox, "MainMenuBtn", "Main menu", 1, kResultLine)
      ->onClick.add(Ref<engine::Component>(controller), "OnTapMain");
  dialogs->failedPanel = failedRoot;

  GameObject* commercialRoot = nullptr;
  GameObject* commercialBox = panel(canvas, "CommercialPanel", "Commercial break", commercialRoot, 1);
  panelButton(commercialBox, "CloseBtn", "Close", 0)->onClick.add(Ref<engine::Component>(controller), "closeCAdds");
  dialogs->commercialpanel = commercialRoot;
  controller->CAdd = commercialRoot;
  controller->obj1 = rig;

  GameObject* timeUp = widgets::group(canvas, "TimeUpPanel");
  // The time-up line: under the HUD's top row, above the failure dialog that follows it and
  // drawn after it, so the dialog's backdrop does not dim it.
  timer->TimeUptext = widgets::text(timeUp, "TimeUpText", "", kTop, vec2(700, 56), vec2(0, -84), 50,
                                    engine::TextAnchor::MiddleCenter, Color{1, 0.35f, 0.3f, 1});
  setShown(timeUp, false);

  // Panels over the view take touch shooting away while they are up, and give it back a
  // moment after they close, so the press that closes one does not also fire.
  for (GameObject* p : {pausedRoot, successRoot, failedRoot, commercialRoot}) {
    p->addComponent<OnEnableDisable>()->sniperShootOnTouch = parts.trigger;
    setShown(p, false);
  }
  // Their advertising, added once they are hidden so that only a real showing asks: the
  // result and commercial panels an interstitial, the pause panel the pause placement.
  for (GameObject* p : {successRoot, failedRoot, commercialRoot}) p->addComponent<onenablefailsuccess>();
  pausedRoot->addComponent<onenablefailsuccess>()->isInterstitial = false;
  // Beside each box, its frame clear of the box's edge.
  for (GameObject* box : {pausedBox, successBox, failedBox}) addPromotionIcon(box, vec2(1, 0.5f), vec2(170, 0));
  GameObject::create("Gameplayprefab")->addComponent<Gameplayprefab>();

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

  // [SECTION] Aiming feel: desktop controls, hold feedback, zoom bar, bullet camera, help, settings
  AimingFeelScene feel;
  feel.canvas = canvas;
  feel.rig = &parts;
  feel.controller = controller;
  feel.objectives = objectives;
  feel.playPanel = playPanel;
  feel.pausedRoot = pausedRoot;
  feel.pausedBox = pausedBox;
  feel.pausedSettingsTop = kTitleBand + 10;
  feel.failedRoot = failedRoot;
  feel.failedBox = failedBox;
  feel.failedReasonTop = kTitleBand - 12;
  feel.flight = isFlightLevel(currentLevel);
  addAimingFeel(feel);

  // [SECTION] The flight variant: in a flight level the aircraft takes the rifle's place.
  buildFlightMode({canvas, &parts, dialogs, currentLevel});
  // [SECTION] Where creatures can be shot for points, the score.
  buildScoreDisplay(canvas, currentLevel);
}
