#include "game/scenes/GamePlayFeel.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/platform/Settings.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiRect.h"
#include "game/gameplay/GameManager_LS6.h"
#include "game/gameplay/ObjectiveHandler.h"
#include "game/gameplay/TimeController.h"
#include "game/scenes/FailureReason.h"
#include "game/scenes/MenuArt.h"
#include "game/scenes/SceneWidgets.h"
#include "game/shooting/AS_BulletHiter.h"
#include "game/shooting/BulletReceivers.h"
#include "game/shooting/DesktopAim.h"
#include "game/shooting/GirlAnimations.h"
#include "game/shooting/Gun.h"
#include "game/shooting/GunHanddle.h"
#include "game/shooting/HoldToAimFeedback.h"
#include "game/shooting/SniperRig.h"
#include "game/shooting/SniperTriggerOnTouch.h"
#include "game/shooting/ZoomIndicator.h"
#include "game/shooting/casthit.h"
#include "game/ads/FullScreen_IntersController.h"
#include "game/scenes/RenderSetting.h"
#include "kits/actioncam/BulletCamera.h"
#include "kits/touch/TouchZone.h"

using engine::Color;
using engine::GameObject;
using engine::Ref;
using engine::vec2;

bool AimingSettings::bulletCameraByDefault = false;

bool AimingSettings::bulletCameraOn() {
  const int v = engine::Settings::getInt(kBulletCameraKey, 0);
  return v == 1 || (v != 2 && bulletCameraByDefault);
}

void AimingSettings::setBulletCameraOn(bool on) { engine::Settings::setInt(kBulletCameraKey, on ? 1 : 2); }

std::string controlsHelpText(bool flight) {
  if (flight)
    return "Drag to steer, hold FIRE or Space to shoot\n"
           "WEAPON, Q or Tab: next weapon    VIEW or C: camera\n"
           "Esc: pause    F11: full screen";
  return "Hold a finger or the left button to aim, drag to turn, release to fire\n"
         "Right button: scope up at once, left button fires\n"
         "Wheel: zoom    Shift: hold your breath    Esc: pause    F11: full screen";
}

namespace {

const vec2 kCentre{0.5f, 0.5f};
const vec2 kTop{0.5f, 1.0f};
const vec2 kLeft{0.0f, 0.5f};

// [SECTION] Pause panel settings

// A horizontal slider with a track, a fill and a handle.
engine::Slider* settingSlider(GameObject* parent, const std::string& name, vec2 pos, float width, float lo, float hi) {
  engine::Image* track = widgets::image(parent, name, kTop, vec2(width, 14), pos, Color{1, 1, 1, 0.18f});
  GameObject* go = &track->gameObject();
  engine::Image* fill = widgets::image(go, "Fill", vec2(0, 0.5f), vec2(0, 0), vec2(0), Color{0.35f, 0.75f, 0.95f, 0.9f});
  auto* fillRect = fill->gameObject().getComponent<engine::UiRect>();
  fillRect->anchorMin = {0, 0};
  fillRect->anchorMax = {0, 1};
  fill->raycastTarget = false;
  engine::Image* handle = widgets::image(go, "Handle", vec2(0, 0.5f), vec2(26, 34), vec2(0), Color{0.92f, 0.95f, 1, 1});
  auto* slider = go->addComponent<engine::Slider>();
  slider->direction = engine::SliderDirection::LeftToRight;
  slider->minValue = lo;
  slider->maxValue = hi;
  slider->wholeNumbers = true;
  slider->fillRect = fillRect;
  slider->handleRect = handle->gameObject().getComponent<engine::UiRect>();
  slider->targetGraphic = handle;
  return slider;
}

std::string percentText(int p) { return std::to_string(p) + " %"; }
std::string bulletCameraLabel(bool on) { return on ? "Bullet camera: On" : "Bullet camera: Off"; }

void addPauseSettings(const AimingFeelScene& s) {
  GameObject* box = s.pausedBox;
  if (!box) return;
  const float top = s.pausedSettingsTop;
  widgets::text(box, "SensitivityLabel", "Look sensitivity", kTop, vec2(220, 36), vec2(-130, -top), 22,
                engine::TextAnchor::MiddleLeft);
  engine::Text* value = widgets::text(box, "SensitivityValue", percentText(DesktopAim::sensitivityPercent()), kTop,
                                      vec2(90, 36), vec2(200, -top), 22, engine::TextAnchor::MiddleRight);
  engine::Slider* slider = settingSlider(box, "SensitivitySlider", vec2(0, -top - 40), 420,
                                         static_cast<float>(DesktopAim::kMinSensitivity),
                                         static_cast<float>(DesktopAim::kMaxSensitivity));
  slider->setValueWithoutNotify(static_cast<float>(DesktopAim::sensitivityPercent()));
  slider->onValueChanged.add([t = Ref<engine::Text>(value)](float v) {
    DesktopAim::setSensitivityPercent(static_cast<int>(std::lround(v)));
    engine::Settings::save();
    if (engine::Text* text = t.get()) text->text = percentText(DesktopAim::sensitivityPercent());
  });

  // Two toggles side by side: the bullet camera and the 3D view's resolution.
  engine::Button* toggle = menuart::button(box, "BulletCameraBtn", bulletCameraLabel(AimingSettings::bulletCameraOn()),
                                           kTop, vec2(250, 52), vec2(-132, -top - 96), "blue", 22);
  RenderSetting::addToggle(box, kTop, vec2(250, 52), vec2(132, -top - 96));
  toggle->onClick.add([b = Ref<engine::Button>(toggle)] {
    AimingSettings::setBulletCameraOn(!AimingSettings::bulletCameraOn());
    engine::Settings::save();
    if (auto* cam = engine::findObjectOfType<kits::BulletCamera>()) cam->on = AimingSettings::bulletCameraOn();
    if (engine::Button* button = b.get())
      if (auto* label = button->gameObject().getComponentInChildren<engine::Text>())
        label->text = bulletCameraLabel(AimingSettings::bulletCameraOn());
  });
}

// [SECTION] Failure reason

void addFailureReason(const AimingFeelScene& s) {
  if (!s.failedRoot || !s.failedBox) return;
  engine::Text* line = widgets::text(s.failedBox, "FailReason", "", kTop, vec2(500, 44), vec2(0, -s.failedReasonTop),
                                     28, engine::TextAnchor::MiddleCenter, Color{1, 0.55f, 0.45f, 1});
  auto* reason = s.failedRoot->addComponent<FailureReason>();
  reason->line = line;
  // Her fall fails the level two seconds later; the bullets may run out in between, but the
  // shot that hit her is why the level is lost.
  reason->reasons.push_back({[] {
                               const GirlAnimations* girl = GirlAnimations::instance.get();
                               return girl && girl->move == GirlAnimations::kDead;
                             },
                             "You hit the bystander"});
  reason->reasons.push_back({[] { return TimeController::isTimeOver; }, "Time ran out"});
  reason->reasons.push_back({[g = Ref<Gun>(s.rig ? s.rig->gun : nullptr)] {
                               const Gun* gun = g.get();
                               // As the bullet counter judges it: the magazine is empty.
                               return gun && gun->Clip <= 0;
                             },
                             "Out of bullets"});
}

// [SECTION] Bullet camera

kits::BulletCamera* addBulletCamera(const AimingFeelScene& s) {
  GameObject* go = GameObject::create("BulletCamera");
  auto* cam = go->addComponent<kits::BulletCamera>();
  cam->on = AimingSettings::bulletCameraOn();
  cam->blockingMask = ignoreWalkThru;
  // A target is what a bullet's hit handler reacts to; the bystander is never one.
  cam->isTarget = [](const engine::Collider& c) {
    const GameObject& o = c.gameObject();
    return o.getComponent<AS_BulletHiter>() != nullptr && o.getComponent<BystanderHitReceiver>() == nullptr;
  };
  // Panels (pause, results) switch the gun's drawing off while they cover the view.
  cam->interrupted = [] { return !Gun::drawGui; };
  if (s.rig) {
    cam->playerCameras = {s.rig->viewCamera, s.rig->weaponCamera};
    cam->hiddenWhilePlaying = {s.rig->controls};
  }
  return cam;
}

}  // namespace

void addAimingFeel(const AimingFeelScene& s) {
  if (!s.rig) return;
  const SniperRig& rig = *s.rig;
  kits::BulletCamera* bulletCamera = addBulletCamera(s);

  // [SECTION] Desktop controls
  auto* desktop = rig.root->addComponent<DesktopAim>();
  desktop->trigger = rig.trigger;
  desktop->holder = rig.holder;
  if (rig.controls) desktop->dragZone = rig.controls->getComponent<kits::TouchZone>();
  desktop->inputBlocked = [cam = Ref<kits::BulletCamera>(bulletCamera)] {
    const kits::BulletCamera* c = cam.get();
    return c && c->blocksInput();
  };
  GameObject* pausedRoot = s.pausedRoot;
  desktop->onEscape = [c = Ref<GameManager_LS6>(s.controller), p = Ref<GameObject>(pausedRoot),
                       w = Ref<GameObject>(s.playPanel)] {
    GameManager_LS6* controller = c.get();
    if (!controller) return;
    // The back key closes the full-screen promotion over the level, and does only that.
    if (engine::Scenes().findLoaded(FullScreen_IntersController::kSceneName)) return;
    // Behind Play the level has not begun: resuming from a pause there would start it unseen.
    if (GameObject* waiting = w.get(); waiting && waiting->activeInHierarchy()) return;
    if (GameObject* paused = p.get(); paused && paused->activeInHierarchy()) {
      engine::pressButtonOn("ResumeBtn");
      return;
    }
    // Only while play runs: the pause control is up exactly then.
    if (GameObject* pause = GameObject::find("PauseBtn"); pause && pause->activeInHierarchy()) controller->OnTapPause();
  };

  // [SECTION] Hold feedback and its hint
  auto* hold = rig.root->addComponent<HoldToAimFeedback>();
  hold->trigger = rig.trigger;
  hold->gun = rig.gun;
  if (rig.weaponCamera) hold->weaponView = &rig.weaponCamera->gameObject();
  hold->onEarlyRelease = [o = Ref<ObjectiveHandler>(s.objectives)] {
    if (ObjectiveHandler* h = o.get()) h->settextontext("Hold to aim, release to fire");
  };

  // [SECTION] Zoom bar
  if (rig.slider) {
    auto* zoom = rig.slider->gameObject().addComponent<ZoomIndicator>();
    zoom->slider = rig.slider;
    zoom->gun = rig.gun;
    zoom->magnification = widgets::text(&rig.slider->gameObject(), "Magnification", "", vec2(0.5f, 0), vec2(90, 30),
                                        vec2(0, -46), 22, engine::TextAnchor::MiddleCenter, Color{1, 0.9f, 0.5f, 1});
  }

  // [SECTION] Controls help on the Play panel
  if (s.playPanel) {
    // The rifle's help stands under the Play control's own hint, clear of the bullet counter
    // below. A flight's controls take the lower right (weapon row, WEAPON, FIRE) and the
    // lower left corner (VIEW): its help stands at the left, between Play and VIEW, and says
    // what the one-line hint would, so that hint goes.
    if (engine::Transform* hint = s.playPanel->transform().find("PlayHint"); hint && s.flight)
      hint->gameObject().setActive(false);
    const vec2 size = s.flight ? vec2(520, 100) : vec2(760, 100);
    engine::Image* help = widgets::image(s.playPanel, "ControlsHelp", s.flight ? kLeft : kCentre, size,
                                         s.flight ? vec2(20, -120) : vec2(0, -200), Color{0, 0, 0, 0.55f});
    help->raycastTarget = false;
    widgets::text(&help->gameObject(), "ControlsHelpText", controlsHelpText(s.flight), kCentre, size - vec2(20, 6),
                  vec2(0), 20);
  }

  addPauseSettings(s);
  addFailureReason(s);
}
