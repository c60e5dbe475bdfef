#include "engine/platform/Settings.h"

#include <ctime>
#include <filesystem>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/platform/Paths.h"

namespace engine {

SettingsStore::SettingsStore() : SettingsStore(Paths::dataDir() + "/settings.json") {}

SettingsStore::SettingsStore(std::string path) : path_(std::move(path)) { load(); }

void SettingsStore::load() {
  std::string text;
  if (!Paths::readFile(path_, text)) return;  // no file yet: every key reads as its fallback
  std::string problem;
  try {
    const auto doc = nlohmann::json::parse(text);
    const auto& values = doc.at("values");
    if (!values.is_object()) throw std::runtime_error("\"values\" is not an object");
    for (const auto& [key, v] : values.items()) {
      if (!v.is_number_integer() || v.get<std::int64_t>() < std::numeric_limits<std::int32_t>::min() ||
          v.get<std::int64_t>() > std::numeric_limits<std::int32_t>::max())
        throw std::runtime_error("the value of \"" + key + "\" is not a 32-bit integer");
      values_[key] = v.get<std::int32_t>();
    }
    return;
  } catch (const std::exception& ex) {
    problem = ex.what();
  }
  values_.clear();
  // Keep the unreadable file for a person to look at; never write over it.
  const std::string aside = path_ + ".unreadable-" + std::to_string(std::time(nullptr));
  std::error_code ec;
  std::filesystem::rename(path_, aside, ec);
  logWarning("Settings: \"" + path_ + "\" is unreadable (" + problem + "); kept as \"" + aside +
      "\", starting from defaults");
}

std::int32_t SettingsStore::getInt(std::string_view key, std::int32_t fallback) const {
  const auto it = values_.find(key);
  return it == values_.end() ? fallback : it->second;
}

void SettingsStore::setInt(std::string_view key, std::int32_t value) {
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
}

void SettingsStore::deleteAll() {
  if (values_.empty()) return;
  values_.clear();
  dirty_ = true;
}

bool SettingsStore::save() {
  nlohmann::json doc;
  doc["version"] = 1;
  doc["values"] = nlohmann::json::object();
  for (const auto& [k, v] : values_) doc["values"][k] = v;
  const std::filesystem::path p(path_);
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
