/*
 * Resolves the data and assets directories from process-wide settings, and does whole-file reads
 * and atomic replacements on plain POSIX calls. A directory set by the host wins over the
 * environment or the executable's location. The choice is made again on each call, so a setter
 * affects later calls but not paths already handed out.
 */
#include "engine/platform/Paths.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "engine/core/Log.h"

namespace fs = std::filesystem;

namespace engine {
namespace {

std::string& dataDirSetting() {
  static std::string s;
  return s;
}
// Until the host names the application, its folder is named after the executable.
std::string& applicationNameSetting() {
  // The link is read once, on the first call, even when that call comes from setApplicationName().
  static std::string s = [] {
    std::error_code ec;
    const std::string name = fs::read_symlink("/proc/self/exe", ec).filename().string();
    return ec || name.empty() ? std::string("engine") : name;
  }();
  return s;
}
std::string& assetsDirSetting() {
  static std::string s;
  return s;
}

// write() may take fewer bytes than asked: with 100 left and 60 taken, p moves on by 60 and 40
// remain. On false, errno still holds the cause for writeFileAtomic() to report.
bool writeAll(int fd, const std::string& content) {
  const char* p = content.data();
  std::size_t left = content.size();
  while (left > 0) {
    const ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

std::string Paths::executableDir() {
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : exe.parent_path().string();
}

void Paths::setApplicationName(std::string name) {
  // An empty name is ignored, as dataDir() would otherwise resolve to the folder shared by all
  // applications.
  if (!name.empty()) applicationNameSetting() = std::move(name);
}

const std::string& Paths::applicationName() { return applicationNameSetting(); }

std::string Paths::dataDir() {
  std::string dir = dataDirSetting();
  if (dir.empty()) {
    const std::string& name = applicationName();
    // A variable that is set but empty counts as unset; the path would otherwise start at the
    // root.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
      dir = std::string(xdg) + "/" + name;
    else if (const char* home = std::getenv("HOME"); home && *home)
      dir = std::string(home) + "/.local/share/" + name;
    else
      dir = name + "-data";
  }
  makeDirs(dir);
  return dir;
}

void Paths::setDataDir(std::string dir) { dataDirSetting() = std::move(dir); }

std::string Paths::assetsDir() {
  if (!assetsDirSetting().empty()) return assetsDirSetting();
  std::error_code ec;
  // Climbs towards the root: from /a/bin it tries /a/bin/assets, /a/assets, then /assets. An
  // unknown executable folder gives an empty path and skips the loop.
  for (fs::path dir = executableDir(); !dir.empty(); dir = dir.parent_path()) {
    if (fs::is_directory(dir / "assets", ec)) return (dir / "assets").string();
    // The root is its own parent, so the climb would never end without this.
    if (dir == dir.parent_path()) break;
  }
  return "assets";
}

void Paths::setAssetsDir(std::string dir) { assetsDirSetting() = std::move(dir); }

bool Paths::makeDirs(const std::string& dir) {
  std::error_code ec;
  fs::create_directories(dir, ec);
  // Asks for the end state because create_directories() also returns false when the directory
  // already exists.
  return fs::is_directory(dir, ec);
}

bool Paths::readFile(const std::string& path, std::string& out) {
  int error = 0;
  return readFile(path, out, error);
}

bool Paths::readFile(const std::string& path, std::string& out, int& error) {
  out.clear();
  error = 0;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    error = errno;
    return false;
  }
  // Sized once for the whole file (it is often kept as read: no spare capacity doubled into).
  struct stat st {};
  // Only a hint: the loop below reads to the end of the file whatever size was reported.
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) out.reserve(static_cast<std::size_t>(st.st_size));
  char buffer[1 << 16];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      error = errno;  // EISDIR for a directory, EIO for a failing disk
      break;
    }
    out.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  if (error != 0) out.clear();
  return error == 0;
}

bool Paths::writeFileAtomic(const std::string& path, const std::string& content) {
  const fs::path target(path);
  // Same folder as the target, since rename() cannot cross file systems. SettingsStore finds
  // left-overs by this exact ".tmp-<pid>" suffix, so change both together.
  const std::string tmp = path + ".tmp-" + std::to_string(::getpid());
  const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    logError("Cannot write \"" + tmp + "\": " + std::strerror(errno));
    return false;
  }
  // Write, flush to the disk, then rename: a crash at any point leaves the old file or the new one.
  const bool ok = writeAll(fd, content) && ::fsync(fd) == 0;
  // Kept because close() may overwrite errno; a failed rename() sets a fresh one, hence the choice
  // in the message below.
  const int err = errno;
  ::close(fd);
  if (!ok || ::rename(tmp.c_str(), path.c_str()) != 0) {
    logError("Cannot write \"" + path + "\": " + std::strerror(ok ? errno : err));
    ::unlink(tmp.c_str());
    return false;
  }
  // The rename itself is durable only once the directory is synced.
  const std::string dir = target.has_parent_path() ? target.parent_path().string() : ".";
  if (const int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  return true;
}

}  // namespace engine
