#pragma once
// What the simulated device is: whether it counts as the mobile platform, whether the
// network is reachable, which other applications are installed, and free-form sections
// for the SDK stand-ins (ad networks, analytics). Read from a small JSON file:
//
//   { "mobile": true, "networkReachable": true,
//     "installedPackages": ["com.example.other"],
//     "ads": { ... }, "analytics": { ... } }

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

class DeviceProfile {
 public:
  /// The process-wide profile (defaults until one is loaded).
  static DeviceProfile& current();
  /// Replaces the current profile by the file's; false (a log line, defaults kept) when it cannot be read.
  static bool loadFile(const std::string& path);
  /// Replaces the current profile by a JSON text (tests).
  static bool loadText(std::string_view json, std::string_view origin = "profile");
  /// Back to the defaults.
  static void reset();
  /// Changes whenever the current profile is replaced (readers may cache what they parsed).
  static std::uint64_t generation();

  /// True: the game runs as on the phone platform (advertising on). Default true.
  bool mobile = true;
  /// Default true.
  bool networkReachable = true;
  std::vector<std::string> installedPackages;

  bool isInstalled(std::string_view package) const;
  /// A section for an SDK stand-in; an empty object when absent.
  const nlohmann::json& section(std::string_view name) const;

 private:
  nlohmann::json doc_ = nlohmann::json::object();
};

}  // namespace engine
