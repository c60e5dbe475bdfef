/*
 * Drives the weapon screen from button calls: each carousel step writes the static x, swaps the
 * rifle's texture through finish and toggles panels and buttons. Purchases go through buy, which
 * changes only Settings; onUpdate polls the same keys and hides the controls of what is already
 * bought. FinishLock reads both x and those keys, so the numbers and key names must agree with it.
 */
#include "game/menus/BUY_Vehicals.h"

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Settings.h"
#include "engine/ui/Text.h"

using engine::Settings;
using engine::setActive;

void BUY_Vehicals::onStart() {
  if (engine::Text* t = Coins.get()) t->text = std::to_string(Settings::getInt("coinscore", 0));
}

// Polling lets a purchase hide its control without buy knowing about it.
void BUY_Vehicals::onUpdate() {
  if (Settings::getInt("Buyed2", 0) == 1) setActive(Buy2, false);
  if (Settings::getInt("Buyed3", 0) == 1) setActive(Buy3, false);
}

// Without a material the step still sets x and switches the panels.
void BUY_Vehicals::finish(const engine::TextureRef& texture) {
  if (Gun) Gun->mainTexture = texture;
}

// The carousel: each step sets x, puts one finish on the rifle and switches what it names.
void BUY_Vehicals::next1() {
  // This step leaves spec3 and p2 as they are, so it relies on both being hidden already.
  x = 1;
  finish(Gun1);
  setActive(spec1, false);
  setActive(spec2, true);
  setActive(n1, false);
  setActive(n2, true);
  setActive(p1, true);
  setActive(Buy2, false);
}

void BUY_Vehicals::next2() {
  x = 2;
  finish(Gun2);
  setActive(spec2, false);
  setActive(spec3, true);
  setActive(n1, false);
  setActive(n2, false);
  setActive(p2, true);
  // Shown even when the finish is bought; onUpdate hides it again once "Buyed2" is 1.
  setActive(Buy2, true);
}

void BUY_Vehicals::perious1() {
  // Position 1 gets 3 here, not the initial 0; FinishLock::owned treats both as free.
  x = 3;
  finish(Gun3);
  setActive(spec1, true);
  setActive(spec2, false);
  setActive(spec3, false);
  setActive(n1, true);
  setActive(n2, false);
  setActive(p1, false);
  setActive(Buy2, true);
}

void BUY_Vehicals::perious2() {
  // The same value as in next1, so position 2 means finish 1 from either direction.
  x = 1;
  finish(Gun1);
  setActive(spec1, false);
  setActive(spec2, true);
  setActive(spec3, false);
  setActive(n2, true);
  setActive(p1, true);
  setActive(p2, false);
  setActive(Buy2, false);
}

// Too few coins shows the message and stores nothing. An exact amount is enough: 2500 coins at a
// price of 2500 leave 0.
void BUY_Vehicals::buy(int price, const char* boughtKey) {
  const int coins = Settings::getInt("coinscore", 0);
  if (coins < price) {
    setActive(Coins_Low, true);
    return;
  }
  Settings::setInt("coinscore", coins - price);
  Settings::setInt(boughtKey, 1);
}

void BUY_Vehicals::BuyV2() { buy(2500, "Buyed2"); }
void BUY_Vehicals::BuyV3() { buy(4000, "Buyed3"); }

void BUY_Vehicals::LoadWait() {
  setActive(loading1, true);
  engine::Time::setTimeScale(1);
  // The text must match the "Select" entry in methods(), so rename both together.
  invoke("Select", 6);
}

void BUY_Vehicals::Select() { engine::Scenes().load("GamePlay_LS6"); }

// Relies on the build order of the scenes, not on a name.
void BUY_Vehicals::OnBtnBack() { engine::Scenes().load(engine::Scenes().activeIndex() - 1); }

const engine::MethodTable& BUY_Vehicals::methods() const {
  static const auto table = engine::MethodTable::of<BUY_Vehicals>("BUY_Vehicals", [](auto& t) {
    t.call("next1", &BUY_Vehicals::next1);
    t.call("next2", &BUY_Vehicals::next2);
    t.call("perious1", &BUY_Vehicals::perious1);
    t.call("perious2", &BUY_Vehicals::perious2);
    t.call("BuyV2", &BUY_Vehicals::BuyV2);
    t.call("BuyV3", &BUY_Vehicals::BuyV3);
    t.call("LoadWait", &BUY_Vehicals::LoadWait);
    t.call("Select", &BUY_Vehicals::Select);
    t.call("OnBtnBack", &BUY_Vehicals::OnBtnBack);
  });
  return table;
}

void BUY_Vehicals::describe(nlohmann::json& out) const { out["x"] = x; }
