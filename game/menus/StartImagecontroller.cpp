/*
 * Runs the opening pictures as a chain of delayed calls, each step scheduling the next by name.
 * The chain starts either from onWake, when consent is already stored, or from the agree button;
 * otherwise the scene waits on the consent panel. The static firstcount outlives the scene and
 * makes a later wake skip all of this.
 */
#include "game/menus/StartImagecontroller.h"

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/platform/Settings.h"
#include "engine/ui/Image.h"
#include "game/menus/MenuLinks.h"

void StartImagecontroller::onWake() {
  if (firstcount != 0) {
    // Entered again in this run: straight on to the main menu.
    engine::Scenes().load(1);
    return;
  }
  firstcount = 1;
  // Only an explicit 1 counts as consent; anything else asks again.
  if (engine::Settings::getInt("GDPRConsentAd", 0) == 1) runSequence(5);
}

// Consent is stored before the pictures start, so the next run finds the 1 and begins the sequence
// without asking.
void StartImagecontroller::On_AgreeButton() {
  engine::Settings::setInt("GDPRConsentAd", 1);
  runSequence(6);
}

void StartImagecontroller::On_PrivacyButton() { MenuLinks::open(MenuLinks::privacyPolicy(), "privacy policy"); }

void StartImagecontroller::On_NativeBanRun() { engine::setActive(NativeBan, true); }

// A missing picture or animator skips only the fade; the sequence goes on, since its timing comes
// from invoke and not from the animation.
void StartImagecontroller::trigger(const char* name) {
  if (engine::GameObject* pic = startimage.get())
    if (auto* a = pic->getComponent<engine::Animator>()) a->setTrigger(name);
}

// The later steps add 4 s and 10 s: a first delay of 5 loads the menu after 19 s, and 6 after 20
// s.
void StartImagecontroller::runSequence(float firstDelay) {
  engine::setActive(PrivacyObj, false);
  engine::setActive(startimage, true);
  engine::setActive(AddLoder, true);
  trigger("fadeout");
  invoke("companyimagefadein", firstDelay);
}

void StartImagecontroller::companyimagefadein() {
  trigger("fadein");
  invoke("load_gameimage", 4);
}

void StartImagecontroller::load_gameimage() {
  if (engine::GameObject* pic = startimage.get())
    if (auto* img = pic->getComponent<engine::Image>()) img->sprite = GameImg;
  trigger("fadeout");
  invoke("gameimagefadein", 10);
}

void StartImagecontroller::gameimagefadein() {
  trigger("fadein");
  engine::Scenes().load(1);
}

const engine::MethodTable& StartImagecontroller::methods() const {
  static const auto table = engine::MethodTable::of<StartImagecontroller>("StartImagecontroller", [](auto& t) {
    t.call("On_AgreeButton", &StartImagecontroller::On_AgreeButton);
    t.call("On_PrivacyButton", &StartImagecontroller::On_PrivacyButton);
    t.call("On_NativeBanRun", &StartImagecontroller::On_NativeBanRun);
    t.call("companyimagefadein", &StartImagecontroller::companyimagefadein);
    t.call("load_gameimage", &StartImagecontroller::load_gameimage);
    t.call("gameimagefadein", &StartImagecontroller::gameimagefadein);
  });
  return table;
}
