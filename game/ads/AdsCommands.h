#pragma once
// What scripted runs and the bot may ask of the advertising directly: the placements the
// scene and panel hooks call, the rewarded-video button of the scene, the close control of
// the ad on screen.

#include <string>

/// Runs one command: a placement of the ad caller (show_smartbanner, hide_smartbanner,
/// on_levelselection, on_pause_AD, on_fail_sucess_commercial_AD, on_exit_AD), "video" (the
/// scene's rewarded-video button, else the mediation's rewarded-video walk) or "close" (the
/// full-screen ad on top, as its close control). Returns an error message, empty when it ran.
std::string runAdsCommand(const std::string& what);
