#include "game/scenes/PlaceholderScenes.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Settings.h"
#include "engine/render/Camera.h"
#include "game/gameplay/GlobalScripts.h"
#include "game/ads/AdsTemplates.h"
#include "game/ads/RewardedVideoCaller.h"
#include "game/analytics/AnalyticsInit.h"
#include "game/menus/ModeWiseLvlSelection.h"
#include "game/menus/Mainplayprefab.h"
#include "game/scenes/LevelData.h"
#include "game/scenes/SceneWidgets.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::Settings;
using engine::vec2;

const vec2 kCentre{0.5f, 0.5f};

/// A camera clearing to a colour, a canvas with a backdrop and a title; returns the canvas.
GameObject* screen(const std::string& title, Color backdrop) {
  // A scene left at game speed 0 (a paused level) must not freeze this one.
  engine::Time::setTimeScale(1);
  GameObject* cam = GameObject::create("Camera");
  auto* c = cam->addComponent<engine::Camera>();
  c->clear = engine::CameraClear::SolidColor;
  c->background = backdrop;
  GameObject* canvas = widgets::canvas("Canvas");
  widgets::fullImage(canvas, "Backdrop", backdrop)->raycastTarget = false;
  widgets::text(canvas, "Title", title, vec2(0.5f, 1.0f), vec2(1000, 100), vec2(0, -90), 56);
  return canvas;
}

void loadButton(GameObject* canvas, const std::string& label, int buildIndex) {
  widgets::button(canvas, "NextButton", label, kCentre, vec2(320, 90), vec2(0, -60),
                  [buildIndex] { engine::Scenes().load(buildIndex); });
}

}  // namespace

void buildStartUpPlaceholder(engine::Scene&) {
  GameObject* canvas = screen("Shardshot", Color{0.08f, 0.09f, 0.12f, 1});
  loadButton(canvas, "Continue", 1);
  GameObject::create("Analytics")->addComponent<AnalyticsInit>();
}

void buildMainMenuPlaceholder(engine::Scene&) {
  GameObject* canvas = screen("Main menu", Color{0.1f, 0.16f, 0.24f, 1});
  loadButton(canvas, "Play", 2);
  // The hook that creates the advertising configuration reader once per run.
  GameObject::create("Mainplayprefab")->addComponent<Mainplayprefab>()->xml_Readerobj = xmlReaderTemplate();
}

void buildGunSelectionPlaceholder(engine::Scene&) {
  GameObject* canvas = screen("Choose your rifle", Color{0.14f, 0.12f, 0.1f, 1});
  widgets::button(canvas, "PlayButton", "Play", kCentre, vec2(320, 90), vec2(0, -60),
                  [] { engine::Scenes().load("GamePlay_LS6"); });
  // A rewarded video: its reward shows in the amount beside the button.
  engine::Text* amount = widgets::text(canvas, "RewardAmount", "0", kCentre, vec2(200, 50), vec2(190, -170), 30);
  engine::Button* video = widgets::button(canvas, "RewardedVideoButton", "Watch a video", kCentre, vec2(320, 70),
                                          vec2(-60, -170), {}, Color{0.85f, 0.55f, 0.12f, 0.95f});
  auto* caller = video->gameObject().addComponent<RewardedVideoCaller>();
  caller->Rewardtext = amount;
  video->onClick.add(engine::Ref<engine::Component>(caller), "showvideo");
}

