/*
 * Hands out the advertising ids and keys compiled into the program. Getters with a slot go through
 * pick to choose from a table of three, and the others return one constant each.
 */
#include "game/ads/AdBuildSettings.h"

#include <algorithm>

// Written by CMake from the SHARDSHOT_AD_* cache variables (game/ads/CMakeLists.txt).
#include "AdBuildSettingsValues.h"

namespace {

// The clamp keeps the index within 0..2: slot 0 gives the first id and slot 9 the third. The array
// reference accepts only tables of exactly three.
std::string_view pick(const char* const (&ids)[3], int slot) { return ids[std::clamp(slot, 1, 3) - 1]; }

}  // namespace

std::string_view AdBuildSettings::passPhrase() { return adbuild::kPassPhrase; }
std::string_view AdBuildSettings::admobBanner(int slot) { return pick(adbuild::kAdmobBanner, slot); }
std::string_view AdBuildSettings::admobRectangle(int slot) { return pick(adbuild::kAdmobRectangle, slot); }
std::string_view AdBuildSettings::admobInterstitial(int slot) { return pick(adbuild::kAdmobInterstitial, slot); }
std::string_view AdBuildSettings::admobRewardedInterstitial(int slot) {
  return pick(adbuild::kAdmobRewardedInterstitial, slot);
}
std::string_view AdBuildSettings::admobVideo() { return adbuild::kAdmobVideo; }
std::string_view AdBuildSettings::unityGameId() { return adbuild::kUnityGameId; }
std::string_view AdBuildSettings::irnsKey() { return adbuild::kIrnsKey; }
std::string_view AdBuildSettings::applovinKey() { return adbuild::kApplovinKey; }
