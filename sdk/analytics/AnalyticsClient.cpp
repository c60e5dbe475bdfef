/*
 * Answers dependency checks and records analytics events locally, steered by the device profile's
 * "analytics" section. A check is queued on the AnalyticsNetwork system with its result already
 * decided, and beforeRoutines hands it to the caller in a later frame. Events take no such detour:
 * logEvent adds the name to memory and appends a line to the log file before it returns. The
 * profile is read again on every check and every event.
 */
#include "sdk/analytics/AnalyticsClient.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/platform/DeviceProfile.h"
#include "engine/platform/Paths.h"

namespace sdk::analytics {
namespace {

bool g_collection = false;
std::vector<std::string> g_logged;

struct Behaviour {
  DependencyStatus dependencies = DependencyStatus::Available;
  double latency = 0.1;
  bool failEvents = false;
};

// Matching is exact and case-sensitive: "missing" gives UnavailableMissing, while "Missing" or an
// unknown word gives UnavailableOther.
DependencyStatus parseStatus(const std::string& s) {
  static const std::pair<const char*, DependencyStatus> kNames[] = {
      {"available", DependencyStatus::Available},
      {"missing", DependencyStatus::UnavailableMissing},
      {"disabled", DependencyStatus::UnavailableDisabled},
      {"invalid", DependencyStatus::UnavailableInvalid},
      {"permission", DependencyStatus::UnavailablePermission},
      {"updating", DependencyStatus::UnavailableUpdating},
  };
  for (const auto& [name, status] : kNames)
    if (s == name) return status;
  return DependencyStatus::UnavailableOther;
}

Behaviour behaviour() {
  Behaviour b;
  const auto& section = engine::DeviceProfile::current().section("analytics");
  try {
    // A value that is not a string is handled here without throwing, so the entries below are
    // still read.
    if (const auto it = section.find("dependencies"); it != section.end())
      b.dependencies = it->is_string() ? parseStatus(it->get<std::string>()) : DependencyStatus::UnavailableOther;
    // A negative latency becomes 0. A wrong type throws: with "latency": "slow", latency stays 0.1
    // and failEvents is not read, but the dependencies value already set is kept.
    b.latency = std::max(0.0, section.value("latency", b.latency));
    b.failEvents = section.value("failEvents", b.failEvents);
  } catch (const std::exception& ex) {
    // A badly typed entry keeps the defaults for what follows it; the stand-in stays usable.
    engine::logWarning(std::string("Analytics client: profile section \"analytics\" is malformed (") + ex.what() + ")");
  }
  return b;
}

/// "2026-12-24T00:01:02.345Z": wall-clock time in UTC, to the millisecond.
std::string timeStamp() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t secs = std::chrono::system_clock::to_time_t(now);
  // The remainder keeps the part within the second: 12345 ms gives 345, padded to three digits
  // below.
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm utc{};
  gmtime_r(&secs, &utc);
  char buf[32];
  const std::size_t n = std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%S", &utc);
  char out[40];
  std::snprintf(out, sizeof out, "%.*s.%03dZ", static_cast<int>(n), buf, static_cast<int>(ms));
  return out;
}

}  // namespace

std::string toString(DependencyStatus status) {
  switch (status) {
    case DependencyStatus::Available: return "Available";
    case DependencyStatus::UnavailableMissing: return "UnavailableMissing";
    case DependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
    case DependencyStatus::UnavailableInvalid: return "UnavailableInvalid";
    case DependencyStatus::UnavailablePermission: return "UnavailablePermission";
    case DependencyStatus::UnavailableUpdating: return "UnavailableUpdating";
    // Leaves the switch for the return below, which also covers values outside the enum.
    case DependencyStatus::UnavailableOther: break;
  }
  return "UnavailableOther";
}

void checkAndFixDependencies(std::function<void(DependencyStatus)> done) {
  const Behaviour b = behaviour();
  auto& engine = engine::Engine::current();
  const auto& clock = engine.clock();
  // Both limits must pass. With latency 0 in frame 10 the answer still waits for frame 11, so
  // `done` never runs inside this call.
  engine.system<AnalyticsNetwork>().answers_.push_back(
      {std::move(done), b.dependencies, clock.realTime + b.latency, clock.frame + 1});
}

void setAnalyticsCollectionEnabled(bool on) { g_collection = on; }
bool analyticsCollectionEnabled() { return g_collection; }

std::string eventLogPath() { return engine::Paths::dataDir() + "/analytics.log"; }

void logEvent(std::string_view name) {
  // Thrown before anything is recorded, so a failed event reaches neither the list nor the file.
  if (behaviour().failEvents) throw std::runtime_error("analytics client failed to log \"" + std::string(name) + "\"");
  // A session runs for hours: the names kept in memory and the file on disk are bounded
  // (the oldest half of the names goes once they are full; a full file becomes
  // "analytics.log.1", replacing the one before).
  if (g_logged.size() >= 2 * kKeptEvents)
    g_logged.erase(g_logged.begin(), g_logged.begin() + static_cast<std::ptrdiff_t>(kKeptEvents));
  g_logged.emplace_back(name);
  const std::string path = eventLogPath();
  std::error_code ec;
  // A missing file sets `ec` and skips the rename. The size is tested before the append, so the
  // file can pass the limit by its last line.
  if (const auto size = std::filesystem::file_size(path, ec); !ec && size >= kMaxLogBytes)
    std::filesystem::rename(path, path + ".1", ec);
  std::ofstream out(path, std::ios::app);
  if (out) out << timeStamp() << ' ' << name << '\n';
  if (!out) engine::logWarning("Analytics client: cannot append to \"" + eventLogPath() + "\"");
}

// Refers to the live list: a later logEvent can drop its oldest names or move its storage.
const std::vector<std::string>& loggedEvents() { return g_logged; }

// Leaves the log file and any queued dependency answers as they are.
void resetForTests() {
  g_logged.clear();
  g_collection = false;
}

void AnalyticsNetwork::beforeRoutines() {
  const auto& clock = engine::Engine::current().clock();
  // Take the due answers out first: a handler may ask again.
  std::vector<Answer> due;
  // Answers not yet due stay queued in their order. A request made by a handler is pushed to
  // answers_ after this pass and waits for the next frame at least.
  std::erase_if(answers_, [&](Answer& a) {
    if (clock.frame < a.notBefore || clock.realTime < a.due) return false;
    due.push_back(std::move(a));
    return true;
  });
  for (Answer& a : due)
    if (a.done) a.done(a.status);
}

}  // namespace sdk::analytics
