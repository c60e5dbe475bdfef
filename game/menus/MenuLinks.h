#pragma once
// The three links of the menus (the game's store page, the maker's other games, the
// privacy policy), settings of the build (SHARDSHOT_LINK_* at configure time), handed to
// the platform's link opener. A link that is empty or not http(s) is not opened: one log line.

#include <string>

struct MenuLinks {
  /// The application store's page of this game, where the player can rate it.
  static std::string storePage();
  /// The store's page of the maker's other games.
  static std::string moreGames();
  /// The online privacy policy.
  static std::string privacyPolicy();
  /// Opens `url` (described as `what` in the log line when it is refused); false when refused.
  static bool open(const std::string& url, const char* what);
};
