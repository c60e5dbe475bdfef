#pragma once
// The persistent settings store: 32-bit integers under case-sensitive text keys, in one
// file in the data directory. A missing key reads as the fallback. save() makes the
// writes durable (atomic replace); every write is also saved at an orderly shutdown.
//
// Nothing stored is ever lost to a bad read:
// - a file that is not a settings document at all is set aside under a name of its own,
//   with a log line, and play goes on from defaults;
// - a value that is not a 32-bit integer reads as missing, but is kept and written back;
// - a file that exists but cannot be read (permissions, an I/O error) is never saved over
//   in that run: the values stay in memory, and the log says so once.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "engine/core/Engine.h"

namespace engine {

class SettingsStore : public System {
 public:
  SettingsStore();
  /// Reads the store from a file (the data directory's "settings.json" by default).
  explicit SettingsStore(std::string path);

  std::int32_t getInt(std::string_view key, std::int32_t fallback = 0) const;
  void setInt(std::string_view key, std::int32_t value);
  bool hasKey(std::string_view key) const;
  void deleteKey(std::string_view key);
  void deleteAll();
  /// Writes the file now; false (and a log line) when it could not, the values stay in memory.
  bool save();
  bool dirty() const { return dirty_; }
  /// True when the file could not be read and this run will not save over it.
  bool readOnly() const { return readOnly_; }
  const std::string& path() const { return path_; }
  const std::map<std::string, std::int32_t, std::less<>>& values() const { return values_; }

  void shutdown() override;

 private:
  void load();
  void removeStaleTemporaries() const;
  void setAside(const std::string& problem);

  std::string path_;
  std::map<std::string, std::int32_t, std::less<>> values_;
  // Entries of the file that are not 32-bit integers, as JSON text: invisible to the
  // getters, written back by save() until the key is set or deleted.
  std::map<std::string, std::string, std::less<>> foreign_;
  bool dirty_ = false;
  bool readOnly_ = false;
};

/// The settings store of the current engine.
struct Settings {
  static std::int32_t getInt(std::string_view key, std::int32_t fallback = 0) {
    return store().getInt(key, fallback);
  }
  static void setInt(std::string_view key, std::int32_t value) { store().setInt(key, value); }
  static bool hasKey(std::string_view key) { return store().hasKey(key); }
  static void deleteKey(std::string_view key) { store().deleteKey(key); }
  static void deleteAll() { store().deleteAll(); }
  static bool save() { return store().save(); }
  static SettingsStore& store() { return Engine::current().system<SettingsStore>(); }
};

}  // namespace engine
