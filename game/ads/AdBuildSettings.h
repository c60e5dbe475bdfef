#pragma once
// Values fixed when the game is built (CMake cache variables SHARDSHOT_AD_*): the pass phrase
// of the configuration documents and the built-in ids and keys that a document's missing
// attribute falls back to. Never write the pass phrase to the log.

#include <string_view>

class AdBuildSettings {
 public:
  /// The pass phrase of the configuration documents (SHARDSHOT_AD_PASSPHRASE).
  static std::string_view passPhrase();

  /// Built-in "admob" ad-unit ids; `slot` 1..3 picks first to third choice (clamped).
  static std::string_view admobBanner(int slot);
  static std::string_view admobRectangle(int slot);
  static std::string_view admobInterstitial(int slot);
  static std::string_view admobRewardedInterstitial(int slot);
  /// Built-in "admob" rewarded-video ad-unit id.
  static std::string_view admobVideo();
  /// Built-in game id of the "unityad" network.
  static std::string_view unityGameId();
  /// Built-in app key of the "irns" network.
  static std::string_view irnsKey();
  /// Built-in SDK key of the "applovin" network.
  static std::string_view applovinKey();
};
