#include "app/Assets.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>

#include "engine/platform/Paths.h"

namespace fs = std::filesystem;

namespace app {
namespace {

// One file every level needs: when it reads, the folder is the game's.
constexpr const char* kProbe = "levels/levels.json";

std::string installedAssets() {
  const std::string exe = engine::Paths::executableDir();
  if (exe.empty()) return {};
  return (fs::path(exe) / ".." / "share" / "shardshot").lexically_normal().string();
}

}  // namespace

bool assetsReadable(const std::string& dir, std::string& why) {
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) {
    why = ec && ec != std::errc::no_such_file_or_directory ? ec.message() : "no such directory";
    return false;
  }
  const std::string probe = (fs::path(dir) / kProbe).string();
  const int fd = ::open(probe.c_str(), O_RDONLY | O_CLOEXEC);
  char byte = 0;
  const bool ok = fd >= 0 && ::read(fd, &byte, 1) >= 0;
  const int err = errno;
  if (fd >= 0) ::close(fd);
  if (!ok) {
    why = std::string(kProbe) + ": " + std::strerror(err);
    return false;
  }
  return true;
}

bool useAssets(const std::string& assetsDirOption) {
  std::error_code ec;
  const std::string installed = installedAssets();
  if (!assetsDirOption.empty()) {
    engine::Paths::setAssetsDir(assetsDirOption);
  } else if (!installed.empty() && fs::exists(installed, ec)) {
    engine::Paths::setAssetsDir(installed);
  } else if (const fs::path above = engine::Paths::assetsDir(); !above.is_absolute() && !installed.empty()) {
    // Neither installed nor in a build tree (the engine found no folder above the program):
    // the assets belong to the install, whatever the current directory holds.
    engine::Paths::setAssetsDir(installed);
  }
  const std::string dir = engine::Paths::assetsDir();
  std::string why;
  if (assetsReadable(dir, why)) return true;
  std::cerr << "shardshot: the game's assets are missing or unreadable at \"" << fs::absolute(dir, ec).string()
            << "\" (" << why << "); reinstall the game or give their folder with --assets-dir\n";
  return false;
}

}  // namespace app
