/*
 * Turns a command word into one call on the ad caller, the rewarded-video button, the mediation or
 * the simulated ad network. The placement names are tried first, through a table of member
 * pointers, then "video" and "close".
 */
#include "game/ads/AdsCommands.h"

#include <map>

#include "engine/core/Engine.h"
#include "game/ads/Adscaller.h"
#include "game/ads/MainAdsManagerController.h"
#include "game/ads/RewardedVideoCaller.h"
#include "sdk/adsim/AdSim.h"

std::string runAdsCommand(const std::string& what) {
  static const std::map<std::string, void (Adscaller::*)()> placements = {
      {"show_smartbanner", &Adscaller::show_smartbanner},
      {"hide_smartbanner", &Adscaller::hide_smartbanner},
      {"on_levelselection", &Adscaller::on_levelselection},
      {"on_pause_AD", &Adscaller::on_pause_AD},
      {"on_fail_sucess_commercial_AD", &Adscaller::on_fail_sucess_commercial_AD},
      {"on_exit_AD", &Adscaller::on_exit_AD},
  };
  if (const auto it = placements.find(what); it != placements.end()) {
    Adscaller* a = Adscaller::instance.get();
    if (!a) return "there is no ad caller yet";
    (a->*it->second)();
    // Empty means the call was made, not that an ad appeared: the placements catch and log their
    // own errors.
    return {};
  }
  if (what == "video") {
    // The scene's button takes precedence; the mediation is asked only when no button is found.
    if (auto* button = engine::findObjectOfType<RewardedVideoCaller>()) {
      button->showvideo();
      return {};
    }
    MainAdsManagerController* m = MainAdsManagerController::instance.get();
    if (!m) return "there is no mediation yet";
    m->show_AD_Video();
    return {};
  }
  if (what == "close") return sdk::adsim::network().pressClose() ? std::string() : "no ad with a close control is on screen";
  return "unknown ads command \"" + what + "\"";
}
