/*
 * Turns a gameplay scene into a flight one, provided the level's enemy data holds a flight. The
 * rifle is switched off first, then the chase camera, tally, display and touch controls are
 * created, and last the existing dialogs and panels are tied to the new controls. The display is
 * handed its text and icon objects here, with starting values taken from the flight's enemy count
 * and hit points. WEAPON and VIEW look up their target at each press instead of keeping a pointer
 * to it.
 */
#include "game/scenes/FlightMode.h"

#include <string>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "game/gameplay/GameDialogs_LS6.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/GameUI.h"
#include "game/scenes/EnemyData.h"
#include "game/scenes/MenuArt.h"
#include "game/scenes/SceneWidgets.h"
#include "game/shooting/Gun.h"
#include "game/shooting/SniperRig.h"
#include "kits/aircombat/FlightStick.h"
#include "kits/aircombat/FlightView.h"
#include "kits/aircombat/PlayerController.h"
#include "kits/aircombat/WeaponLauncher.h"
#include "kits/touch/TouchButton.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::vec2;

constexpr Color kHudBox{0, 0, 0, 0.45f};
const vec2 kCentre{0.5f, 0.5f};
const vec2 kTopLeft{0.0f, 1.0f};
const vec2 kTopRight{1.0f, 1.0f};
const vec2 kBottomRight{1.0f, 0.0f};
const vec2 kBottomLeft{0.0f, 0.0f};

// Null when the level has no entry or its entry has no flight. Otherwise the pointer leads into
// the shared enemy data, so the caller must not delete it.
const FlightData* flightOf(int level) {
  const EnemyLevel* e = EnemyData::shared().level(level);
  return e && e->flight ? &*e->flight : nullptr;
}

// Searched for on each call, so a press while no aircraft exists gets null and does nothing.
kits::WeaponController* playerWeapons() {
  auto* p = engine::findObjectOfType<kits::PlayerController>();
  return p ? p->getComponent<kits::WeaponController>() : nullptr;
}

}  // namespace

bool isFlightLevel(int level) { return flightOf(level) != nullptr; }

// The canvas must already hold its pause and play panels: they are found by path further down, and
// one that is missing is passed over silently.
void buildFlightMode(const FlightModeScene& scene) {
  const FlightData* flight = flightOf(scene.level);
  // Returns before anything is touched, so a level without a flight keeps its rifle. The dialogs
  // are not required here; they are checked where they are used.
  if (!flight || !scene.canvas || !scene.rig) return;
  GameObject* canvas = scene.canvas;

  // The rifle stays out of a flight: no rig, no scope, no sniper controls.
  if (scene.rig->root) scene.rig->root->setActive(false);
  if (scene.rig->controls) engine::destroy(scene.rig->controls);
  // A static flag, not part of the rig, so deactivating the rig's root would not clear it.
  Gun::drawGui = false;

  // [SECTION] The chase camera of the flight view; it finds the player's aircraft by its tag.
  GameObject* cameraObject = GameObject::create("FlightCamera");
  cameraObject->setTag("MainCamera");
  // The offset is along world axes and ignores any heading: a start of (0, 100, 0) puts the camera
  // at (0, 108, -30).
  cameraObject->transform().setPosition(flight->start + engine::vec3(0, 8, -30));
  auto* camera = cameraObject->addComponent<engine::Camera>();
  camera->fieldOfView = 62;
  camera->farClip = 2500;
  cameraObject->addComponent<engine::AudioListener>();
  cameraObject->addComponent<kits::FlightView>();

  // [SECTION] The tally and the display
  GameObject::create("FlightTally")->addComponent<GameManager>();
  GameObject* hud = widgets::group(canvas, "FlightHUD");
  // Under every panel, as the rifle's HUD: a dialog's backdrop dims it and its box covers it.
  hud->transform().setAsFirstSibling();
  hud->addComponent<engine::AudioSource>();
  auto* ui = hud->addComponent<GameUI>();
  // Also feeds the kills text below, which reads "0/5" at the start for five enemies.
  ui->totalenemies = static_cast<int>(flight->enemies.size());
  ui->buttonsound = engine::AudioClip::click("weapon_icon");

  engine::Image* kills = widgets::image(hud, "KillsPanel", kTopLeft, vec2(190, 44), vec2(112, -84), kHudBox);
  widgets::text(&kills->gameObject(), "KillsLabel", "Kills", kCentre, vec2(80, 40), vec2(-45, 0), 22);
  ui->killedtext = widgets::text(&kills->gameObject(), "KillsText", "0/" + std::to_string(ui->totalenemies), kCentre,
                                 vec2(90, 40), vec2(40, 0), 26, engine::TextAnchor::MiddleCenter, Color{1, 0.85f, 0.3f, 1});
  engine::Image* health = widgets::image(hud, "HealthPanel", kTopRight, vec2(160, 44), vec2(-20, -140), kHudBox);
  widgets::text(&health->gameObject(), "HealthLabel", "Armour", kCentre, vec2(90, 40), vec2(-30, 0), 20);
  ui->healthtext = widgets::text(&health->gameObject(), "HealthText", std::to_string(flight->hp), kCentre, vec2(60, 40),
                                 vec2(45, 0), 26, engine::TextAnchor::MiddleCenter, Color{0.55f, 1, 0.55f, 1});

  // Weapon icons in a row over the WEAPON button (its top edge 254 up), clear of it by 8; the
  // one in hand lit, its ammunition beside it.
  constexpr float kWeaponRow = 262;
  const char* names[] = {"GUN", "CANNON", "ROCKETS", "MISSILE"};
  // The icons are stored in the order of the names, so index 0 is GUN. All four share one
  // position, which is why only the first starts active: two active at once would overlap.
  for (int i = 0; i < 4; ++i) {
    engine::Image* icon = menuart::pictureImage(hud, std::string("WeaponIcon") + names[i], "button_orange", kBottomRight,
                                                vec2(170, 44), vec2(-230, kWeaponRow), Color{0.85f, 0.55f, 0.15f, 0.85f});
    widgets::text(&icon->gameObject(), "Name", names[i], kCentre, vec2(160, 40), vec2(0), 24);
    icon->gameObject().setActive(i == 0);
    ui->weaponicons.emplace_back(&icon->gameObject());
  }
  ui->ammotext = widgets::text(hud, "AmmoText", "", kBottomRight, vec2(120, 44), vec2(-90, kWeaponRow), 28,
                               engine::TextAnchor::MiddleCenter, Color{1, 0.9f, 0.5f, 1});
  // Stands 50 above the icons, which are 44 high, so the two do not overlap.
  ui->Reloadingtext = widgets::text(hud, "ReloadingText", "", kBottomRight, vec2(240, 40), vec2(-200, kWeaponRow + 50), 24,
                                    engine::TextAnchor::MiddleCenter, Color{1, 0.55f, 0.4f, 1});
  ui->Reloadingtext->gameObject().setActive(false);

  // [SECTION] Controls: under every panel, so a panel covers them.
  GameObject* controls = widgets::group(canvas, "FlightControls");
  // Runs after the HUD made the same call, so the controls end up first and the HUD second, with
  // the panels after both.
  controls->transform().setAsFirstSibling();
  auto* fire = GameObject::create("FireButton", &controls->transform())->addComponent<kits::TouchButton>();
  fire->buttonName = "Fire1";
  fire->label = "FIRE";
  fire->anchor = kits::Anchor::BottomRight;
  fire->area = engine::Rect{-40, -40, 170, 170};
  // The round red trigger of the menus' icons, clearer while held.
  fire->image = menuart::picture("icon_fire");
  // With the picture loaded, white leaves its own colours alone and only fades it; without it, a
  // translucent red marks the button.
  fire->color = fire->image ? Color{1, 1, 1, 0.6f} : Color{1, 0.35f, 0.25f, 0.45f};
  auto* stick = GameObject::create("FlightStick", &controls->transform())->addComponent<kits::FlightStick>();
  // Keeps a touch on FIRE from also being taken as a steering drag.
  stick->exclude.emplace_back(fire);
  menuart::button(controls, "WeaponBtn", "WEAPON", kBottomRight, vec2(170, 64), vec2(-230, 190), "blue", 26)
      ->onClick.add([] {
        if (kits::WeaponController* w = playerWeapons()) w->SwitchWeapon();
      });
  menuart::button(controls, "ViewBtn", "VIEW", kBottomLeft, vec2(130, 60), vec2(90, 60), "blue", 26)->onClick.add([] {
    if (auto* view = engine::findObjectOfType<kits::FlightView>()) view->SwitchCamera();
  });
  // Both fields get the same group, so whichever one the dialogs switch, it is the flight controls
  // that respond.
  if (GameDialogs_LS6* d = scene.dialogs) {
    d->mobileControls = controls;
    d->GameControls = controls;
  }
  // Resuming brings the flight controls back, as it does the rifle's.
  if (engine::Transform* resume = canvas->transform().find("PausedPanel/Box/ResumeBtn"))
    if (auto* b = resume->gameObject().getComponent<engine::Button>())
      b->onClick.add([c = engine::Ref<GameObject>(controls)] {
        // The reference is resolved at the click, so a group destroyed in the meantime is skipped.
        if (GameObject* g = c.get()) g->setActive(true);
      });
  // Replaces the hint's text for flight. When addAimingFeel runs with its flight flag set, it
  // hides this hint in favour of its longer help.
  if (engine::Transform* hint = canvas->transform().find("PlayPanel/PlayHint"))
    if (auto* t = hint->gameObject().getComponent<engine::Text>())
      t->text = "Drag to fly, hold FIRE to shoot, WEAPON to switch";
}
