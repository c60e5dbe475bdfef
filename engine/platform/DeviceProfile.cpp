/*
 * Keeps one process-wide device profile, read from JSON, and a counter that goes up whenever that
 * profile is replaced. A file load reads the text and passes it to the text load, so both share
 * the same parsing and failure handling. Code that caches profile values can compare the counter
 * to notice a change.
 */
#include "engine/platform/DeviceProfile.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/platform/Paths.h"

namespace engine {

namespace {
std::uint64_t g_generation = 1;
}

DeviceProfile& DeviceProfile::current() {
  static DeviceProfile p;
  return p;
}

std::uint64_t DeviceProfile::generation() { return g_generation; }

void DeviceProfile::reset() {
  current() = DeviceProfile();
  ++g_generation;
}

bool DeviceProfile::loadFile(const std::string& path) {
  std::string text;
  if (!Paths::readFile(path, text)) {
    logWarning("Device profile \"" + path + "\" cannot be read; using the defaults");
    return false;
  }
  return loadText(text, path);
}

bool DeviceProfile::loadText(std::string_view json, std::string_view origin) {
  // Filled locally and moved into place only at the end, so an exception half-way leaves the
  // current profile and the counter unchanged.
  DeviceProfile p;
  try {
    p.doc_ = nlohmann::json::parse(json);
    if (!p.doc_.is_object()) throw std::runtime_error("not a JSON object");
    // A missing key takes the default, but one of the wrong type throws and rejects the whole
    // document.
    p.mobile = p.doc_.value("mobile", true);
    p.networkReachable = p.doc_.value("networkReachable", true);
    p.installedPackages = p.doc_.value("installedPackages", std::vector<std::string>{});
  } catch (const std::exception& ex) {
    logWarning("Device profile \"" + std::string(origin) + "\" is unreadable (" + ex.what() + "); using the defaults");
    return false;
  }
  current() = std::move(p);
  ++g_generation;
  return true;
}

bool DeviceProfile::isInstalled(std::string_view package) const {
  return std::find(installedPackages.begin(), installedPackages.end(), package) != installedPackages.end();
}

const nlohmann::json& DeviceProfile::section(std::string_view name) const {
  static const nlohmann::json empty = nlohmann::json::object();
  const auto it = doc_.find(std::string(name));
  // The result refers into this profile's document, so don't keep it across a reset or a
  // successful load.
  return it != doc_.end() && it->is_object() ? *it : empty;
}

}  // namespace engine
