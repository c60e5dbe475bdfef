#include "engine/platform/Settings.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/platform/Paths.h"

namespace fs = std::filesystem;

namespace engine {
namespace {

bool isInt32(const nlohmann::json& v) {
  if (!v.is_number_integer()) return false;
  if (v.is_number_unsigned()) return v.get<std::uint64_t>() <= std::numeric_limits<std::int32_t>::max();
  const auto n = v.get<std::int64_t>();
  return n >= std::numeric_limits<std::int32_t>::min() && n <= std::numeric_limits<std::int32_t>::max();
}

// The pid of "<file>.tmp-<pid>", or 0 when the name is not a temporary of that file.
pid_t temporaryOwner(const std::string& name, const std::string& prefix) {
  if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) return 0;
  pid_t pid = 0;
  const char* first = name.data() + prefix.size();
  const char* last = name.data() + name.size();
  const auto r = std::from_chars(first, last, pid);
  return r.ec == std::errc() && r.ptr == last && pid > 0 ? pid : 0;
}

}  // namespace

SettingsStore::SettingsStore() : SettingsStore(Paths::dataDir() + "/settings.json") {}

SettingsStore::SettingsStore(std::string path) : path_(std::move(path)) {
  removeStaleTemporaries();
  load();
}

// A save killed between writing its temporary and renaming it leaves "<file>.tmp-<pid>".
// Those of processes that no longer run are left-overs; a live process may be saving.
void SettingsStore::removeStaleTemporaries() const {
  const fs::path file(path_);
  const std::string prefix = file.filename().string() + ".tmp-";
  std::error_code ec;
  const fs::path dir = file.has_parent_path() ? file.parent_path() : fs::path(".");
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    const pid_t pid = temporaryOwner(it->path().filename().string(), prefix);
    if (pid == 0 || (pid != ::getpid() && (::kill(pid, 0) == 0 || errno != ESRCH))) continue;
    std::error_code removed;
    if (fs::remove(it->path(), removed))
      logDebug("Settings: removed the left-over temporary \"" + it->path().string() + "\"");
  }
}

void SettingsStore::load() {
  std::string text;
  int error = 0;
  if (!Paths::readFile(path_, text, error)) {
    if (error == ENOENT) return;  // no file yet: every key reads as its fallback
    // The file is there but unreadable now; it may hold every coin and unlock. Never save over it.
    readOnly_ = true;
    logError("Settings: cannot read \"" + path_ + "\" (" + std::strerror(error) +
             "); playing on with the values in memory, and this run will not save over the file");
    return;
  }
  nlohmann::json doc;
  std::string problem;
  try {
    doc = nlohmann::json::parse(text);
    if (!doc.is_object()) problem = "it is not a JSON object";
    else if (!doc.contains("values") || !doc["values"].is_object()) problem = "it has no \"values\" object";
  } catch (const std::exception& ex) {
    problem = ex.what();
  }
  if (!problem.empty()) {
    setAside(problem);
    return;
  }
  // One bad value must not cost the rest: keep every readable key.
  for (const auto& [key, v] : doc["values"].items()) {
    if (isInt32(v)) {
      values_[key] = v.get<std::int32_t>();
    } else {
      foreign_[key] = v.dump();
      logWarning("Settings: \"" + key + "\" in \"" + path_ + "\" is not a 32-bit integer (" + v.dump() +
                 "); it reads as missing and is kept in the file as it is");
    }
  }
}

void SettingsStore::setAside(const std::string& problem) {
  // A name no other set-aside file has: the time, this process and a counter of its own.
  static int counter = 0;
  std::error_code ec;
  std::string aside;
  do {
    aside = path_ + ".unreadable-" + std::to_string(std::time(nullptr)) + "-" + std::to_string(::getpid()) + "-" +
            std::to_string(++counter);
  } while (fs::exists(aside, ec));
  fs::rename(path_, aside, ec);
  if (ec) {
    // It stays where it is; saving would replace it, so this run keeps its values in memory.
    readOnly_ = true;
    logError("Settings: \"" + path_ + "\" is unreadable (" + problem + ") and could not be set aside (" +
             ec.message() + "); starting from defaults, and this run will not save over the file");
    return;
  }
  logWarning("Settings: \"" + path_ + "\" is unreadable (" + problem + "); kept as \"" + aside +
             "\", starting from defaults");
}

std::int32_t SettingsStore::getInt(std::string_view key, std::int32_t fallback) const {
  const auto it = values_.find(key);
  return it == values_.end() ? fallback : it->second;
}

void SettingsStore::setInt(std::string_view key, std::int32_t value) {
  if (auto f = foreign_.find(key); f != foreign_.end()) {
    foreign_.erase(f);
    dirty_ = true;
  }
  auto it = values_.find(key);
  if (it != values_.end() && it->second == value) return;
  if (it == values_.end())
    values_.emplace(std::string(key), value);
  else
    it->second = value;
  dirty_ = true;
}

bool SettingsStore::hasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void SettingsStore::deleteKey(std::string_view key) {
  if (auto it = values_.find(key); it != values_.end()) {
    values_.erase(it);
    dirty_ = true;
  }
  if (auto f = foreign_.find(key); f != foreign_.end()) {
    foreign_.erase(f);
    dirty_ = true;
  }
}

void SettingsStore::deleteAll() {
  if (values_.empty() && foreign_.empty()) return;
  values_.clear();
  foreign_.clear();
  dirty_ = true;
}

bool SettingsStore::save() {
  if (readOnly_) return false;  // said once, when the file could not be read
  nlohmann::json doc;
  doc["version"] = 1;
  doc["values"] = nlohmann::json::object();
  for (const auto& [k, text] : foreign_) doc["values"][k] = nlohmann::json::parse(text);
  for (const auto& [k, v] : values_) doc["values"][k] = v;
  const fs::path p(path_);
  if (p.has_parent_path()) Paths::makeDirs(p.parent_path().string());
  if (!Paths::writeFileAtomic(path_, doc.dump(1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n")) {
    logError("Settings: could not save \"" + path_ + "\"; the values are kept in memory");
    return false;
  }
  dirty_ = false;
  return true;
}

void SettingsStore::shutdown() {
  if (dirty_) save();
}

}  // namespace engine
