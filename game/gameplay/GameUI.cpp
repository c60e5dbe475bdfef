/*
 * Refreshes the flight display whenever the overlay is drawn: kills, health, weapon icon, and
 * ammunition or reload progress. Values are read straight from the player's aircraft, its weapon
 * controller and GameManager, and written into scene texts. Once GameManager::GameOver sets Mode
 * to 1, drawing stops before all of this and the failure dialog is scheduled instead.
 */
#include "game/gameplay/GameUI.h"

#include <cmath>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/ui/Overlay.h"
#include "game/gameplay/GameDialogs_LS6.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/GameManager_LS6.h"
#include "kits/aircombat/DamageManager.h"
#include "kits/aircombat/PlayerController.h"
#include "kits/aircombat/WeaponLauncher.h"

namespace {

void setShown(const engine::Ref<engine::Text>& t, bool on) {
  if (engine::Text* text = t.get()) text->gameObject().setActive(on);
}

void setText(const engine::Ref<engine::Text>& t, const std::string& s) {
  if (engine::Text* text = t.get()) text->text = s;
}

void setShown(const engine::Ref<engine::GameObject>& go, bool on) {
  if (engine::GameObject* g = go.get()) g->setActive(on);
}

}  // namespace

// Both references are renewed together, because the weapon controller sits on the player's object;
// without a player both become empty.
void GameUI::findPlayer() {
  play = engine::findObjectOfType<kits::PlayerController>();
  weapon = play ? play->getComponent<kits::WeaponController>() : nullptr;
}

void GameUI::onStart() {
  game = engine::findObjectOfType<GameManager>();
  findPlayer();
  if (kits::WeaponController* w = weapon.get()) engine::log(std::to_string(w->CurrentWeapon));
}

void GameUI::death() {
  if (GameDialogs_LS6::instance) GameDialogs_LS6::instance->Dia_Failed();
}

void GameUI::onOverlay() {
  if (skin) engine::Overlay::setSkin(skin);
  if (Mode == 1) {
    // Every drawing while dead schedules it again; the dialog opens once and stops game time.
    invoke("death", 2.0f);
    return;
  }
  // Comes after the Mode test, so the key does nothing once the player is dead.
  if (engine::Input::keyPressed(engine::Key::P) && GameManager_LS6::instance) GameManager_LS6::instance->OnTapPause();
  kits::PlayerController* p = play.get();
  if (!p) {
    // The new references are used from the next drawing on; this one ends here.
    findPlayer();
    return;
  }
  p->Active = true;

  // This is a reference to the skin's own label style, so changes outlast this call. Both exits
  // below therefore set the alignment back to UpperLeft.
  engine::OverlayStyle& label = engine::Overlay::skin().label;
  label.alignment = engine::TextAnchor::UpperLeft;
  label.fontSize = 30;
  // Kills beyond the goal leave the last text standing: with a goal of 5, a sixth kill still shows
  // "5/5".
  if (GameManager* g = game.get(); g && g->Killed <= totalenemies)
    setText(killedtext, std::to_string(g->Killed) + "/" + std::to_string(totalenemies));

  label.alignment = engine::TextAnchor::UpperRight;
  if (auto* hp = p->getComponent<kits::DamageManager>()) setText(healthtext, std::to_string(hp->HP));
  label.fontSize = 16;

  kits::WeaponController* w = weapon.get();
  if (!w) {
    label.alignment = engine::TextAnchor::UpperLeft;
    return;
  }
  // The icons follow the weapon as it steps 0, 1, 2, 3 and back to 0.
  if (w->CurrentWeapon == i && weaponicons.size() >= 4) {
    // Hides the icon of the weapon before i: for 2 that is icon 1, for 0 it wraps to icon 3.
    setShown(weaponicons[static_cast<std::size_t>(i == 0 ? 3 : i - 1)], false);
    setShown(Reloadingtext, false);
    setShown(weaponicons[static_cast<std::size_t>(i)], true);
    if (auto* source = getComponent<engine::AudioSource>(); source && buttonsound) source->playOneShot(buttonsound);
    // i now names the weapon expected next, so drawings with an unchanged weapon do not match and
    // the sound plays once per step.
    i = i + 1 >= 4 ? 0 : i + 1;
  }

  label.alignment = engine::TextAnchor::UpperRight;
  if (const kits::WeaponLauncher* l = w->current()) {
    if (l->Ammo <= 0 && l->ReloadingProcess > 0) {
      // A weapon with endless ammunition shows no reload text.
      if (l->InfinityAmmo) {
        setShown(Reloadingtext, false);
      } else {
        // ReloadingProcess is the part still to go: 0.25 gives 75%.
        const int percent = static_cast<int>(std::floor((1 - l->ReloadingProcess) * 100));
        setShown(Reloadingtext, true);
        setText(Reloadingtext, "Reloading " + std::to_string(percent) + "%");
        // Hides the text for the last few percent rather than waiting for 100.
        if (percent >= 97) setShown(Reloadingtext, false);
      }
    } else if (l->InfinityAmmo) {
      // Endless ammunition has no count worth showing.
      setShown(ammotext, false);
    } else {
      setShown(ammotext, true);
      setShown(Reloadingtext, false);
      setText(ammotext, std::to_string(l->Ammo));
    }
  }
  label.alignment = engine::TextAnchor::UpperLeft;
}

const engine::MethodTable& GameUI::methods() const {
  // This is the name that the delayed call in onOverlay uses.
  static const auto table = engine::MethodTable::of<GameUI>("GameUI", [](auto& t) { t.call("death", &GameUI::death); });
  return table;
}

void GameUI::describe(nlohmann::json& out) const {
  out["Mode"] = Mode;
  out["i"] = i;
  out["totalenemies"] = totalenemies;
}
