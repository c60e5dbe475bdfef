#pragma once
// Where the game's read-only assets are, and whether they can be read there.

#include <string>

namespace app {

/// Picks the assets directory and hands it to the engine: --assets-dir when given, else an
/// install's ../share/shardshot beside the program (so a moved install still finds its
/// own), else the build tree's, found above the program. Returns false, with one message on
/// stderr naming the path, when the assets there are missing or cannot be read.
bool useAssets(const std::string& assetsDirOption);

/// Whether the assets in `dir` can be read; else false and what is wrong in `why`.
bool assetsReadable(const std::string& dir, std::string& why);

}  // namespace app
