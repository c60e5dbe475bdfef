/*
 * Returns the link values set by the build and checks a link's form before passing it to the
 * platform.
 */
#include "game/menus/MenuLinks.h"

#include "MenuLinkValues.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"

std::string MenuLinks::storePage() { return menulinks::kStorePage; }
std::string MenuLinks::moreGames() { return menulinks::kMoreGames; }
std::string MenuLinks::privacyPolicy() { return menulinks::kPrivacyPolicy; }

bool MenuLinks::open(const std::string& url, const char* what) {
  // Searching backwards from position 0 can match only there, which makes this a "starts with"
  // test. It is case-sensitive, and an empty link fails it.
  const bool web = url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0;
  if (!web || url.find_first_of(" \t\r\n") != std::string::npos) {
    engine::logWarning(std::string("Menu link (") + what + ") \"" + url + "\" is not an http(s) address; not opened");
    return false;
  }
  engine::Application::openLink(url);
  // True means the link was handed over, not that a page opened.
  return true;
}
