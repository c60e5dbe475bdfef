#pragma once
// Stand-in for the analytics client. Each logged event is appended, with a time stamp, to
// "analytics.log" in the data directory, one line "<UTC time> <name>". The dependency check
// is answered from the device profile's section "analytics":
//
//   "analytics": { "dependencies": "available",  // or "missing", "disabled", "invalid",
//                                                //    "permission", "updating", any other text
//                  "latency": 0.1,               // real seconds from the check to its answer
//                  "failEvents": false }         // true: logEvent throws, as a broken client would
//
// The answer is delivered by the AnalyticsNetwork system on the main loop, at the earliest in
// the frame after the check, never inside the call. Events are written whether or not data
// collection is on (what a real client does with them before it is ready is its own affair).

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Engine.h"

namespace sdk::analytics {

enum class DependencyStatus { Available, UnavailableMissing, UnavailableDisabled, UnavailableInvalid,
                              UnavailablePermission, UnavailableUpdating, UnavailableOther };

/// The status as the client names it ("Available", "UnavailableMissing", ...).
std::string toString(DependencyStatus status);

/// Asks whether the client's dependencies are in place; `done` runs on the main loop a frame or more later.
void checkAndFixDependencies(std::function<void(DependencyStatus)> done);
/// Switches data collection on or off.
void setAnalyticsCollectionEnabled(bool on);
bool analyticsCollectionEnabled();
/// Logs an event without parameters. Throws std::runtime_error when the profile makes the client fail.
void logEvent(std::string_view name);
/// The file events go to (in the data directory).
std::string eventLogPath();
/// The names kept in memory: at least the latest this many, at most twice as many.
inline constexpr std::size_t kKeptEvents = 1024;
/// The event file's size at which it is set aside as "analytics.log.1".
inline constexpr std::uintmax_t kMaxLogBytes = 1 << 20;

/// The names logged in this process (the latest kKeptEvents at least), oldest first (tests).
const std::vector<std::string>& loggedEvents();
/// Forgets the names logged in this process and switches collection off (tests).
void resetForTests();

/// Delivers dependency answers once a frame (an engine system, made on first use).
class AnalyticsNetwork : public engine::System {
 public:
  int order() const override { return 51; }
  void beforeRoutines() override;
  std::size_t pending() const { return answers_.size(); }

 private:
  friend void checkAndFixDependencies(std::function<void(DependencyStatus)> done);
  struct Answer {
    std::function<void(DependencyStatus)> done;
    DependencyStatus status;
    double due;               // real time
    std::uint64_t notBefore;  // first frame it may be delivered in
  };
  std::vector<Answer> answers_;
};

}  // namespace sdk::analytics
