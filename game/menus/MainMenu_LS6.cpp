/*
 * Handles the main menu's buttons: scene changes go by build index, links go through
 * MenuLinks::open, and leaving takes two steps. Exit swaps the menu for the dialog through
 * showMenu(false); from there ButtonYes quits and ButtonNo swaps back with showMenu(true). The
 * component keeps no state of its own beyond which objects are active.
 */
#include "game/menus/MainMenu_LS6.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/platform/Application.h"
#include "game/analytics/CustomAnalytics.h"
#include "game/menus/MenuLinks.h"

// An object without an audio source stays silent, and the button still works.
void MainMenu_LS6::click() {
  if (auto* source = getComponent<engine::AudioSource>()) source->playOneShot(buttonSound);
}

// The dialog always gets the opposite of the other four objects, so one call cannot leave both
// showing.
void MainMenu_LS6::showMenu(bool on) {
  engine::setActive(dialogexit, !on);
  engine::setActive(play, on);
  engine::setActive(feedback, on);
  engine::setActive(exitbt, on);
  engine::setActive(mainmenu, on);
}

void MainMenu_LS6::Play() {
  click();
  engine::Scenes().load(engine::Scenes().activeIndex() + 1);
  // The change takes effect after this press, so the event is always sent.
  CustomAnalytics::logLevelStarted("Play ", "MainMenu");
}

// Takes the same scene step as Play but sends no analytics event.
void MainMenu_LS6::Continue() {
  click();
  engine::Scenes().load(engine::Scenes().activeIndex() + 1);
}

void MainMenu_LS6::FeedBack() {
  click();
  // The result is ignored: a refused link leaves the menu as it is, with a log line from
  // MenuLinks.
  MenuLinks::open(MenuLinks::storePage(), "store page");
}

void MainMenu_LS6::moreapps() {
  click();
  MenuLinks::open(MenuLinks::moreGames(), "more games");
}

void MainMenu_LS6::PrivacyPolicy() { MenuLinks::open(MenuLinks::privacyPolicy(), "privacy policy"); }

void MainMenu_LS6::Exit() {
  click();
  showMenu(false);
}

void MainMenu_LS6::ButtonYes() {
  click();
  engine::Application::quit();
}

void MainMenu_LS6::ButtonNo() {
  click();
  showMenu(true);
}

const engine::MethodTable& MainMenu_LS6::methods() const {
  // Built on the first call and shared by every instance afterwards.
  static const auto table = engine::MethodTable::of<MainMenu_LS6>("MainMenu_LS6", [](auto& t) {
    t.call("Play", &MainMenu_LS6::Play);
    t.call("Continue", &MainMenu_LS6::Continue);
    t.call("FeedBack", &MainMenu_LS6::FeedBack);
    t.call("moreapps", &MainMenu_LS6::moreapps);
    t.call("PrivacyPolicy", &MainMenu_LS6::PrivacyPolicy);
    t.call("Exit", &MainMenu_LS6::Exit);
    t.call("ButtonYes", &MainMenu_LS6::ButtonYes);
    t.call("ButtonNo", &MainMenu_LS6::ButtonNo);
  });
  return table;
}
