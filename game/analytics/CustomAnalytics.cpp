/*
 * Builds analytics event names from level texts and sends them to the client. Each logging method
 * runs inside guarded, so a missing text or a client exception becomes an error line and never
 * reaches the game code. Names are assembled from underscored and need, which also check that the
 * texts are present. The consent value is read from the settings separately from the logging.
 */
#include "game/analytics/CustomAnalytics.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/platform/Settings.h"
#include "sdk/analytics/AnalyticsClient.h"

namespace {

using Text = CustomAnalytics::Text;

// Throws on a missing text instead of dereferencing it; guarded turns that into a log line. An
// empty but present text passes.
const std::string& need(const Text& t, const char* what) {
  if (!t) throw std::invalid_argument(std::string("the ") + what + " text is missing");
  return *t;
}

/// The text with every blank (U+0020) replaced by "_".
std::string underscored(const Text& t, const char* what) {
  std::string s = need(t, what);
  std::replace(s.begin(), s.end(), ' ', '_');
  return s;
}

/// Runs one logging operation; any error is caught and logged, never passed on.
template <class F>
void guarded(F&& f) {
  // The second handler catches what does not derive from std::exception, so nothing escapes to the
  // caller.
  try {
    f();
  } catch (const std::exception& ex) {
    engine::logError(std::string("Analytics: Error in Analytics: ") + ex.what());
  } catch (...) {
    engine::logError("Analytics: Error in Analytics: unknown error");
  }
}

}  // namespace

void CustomAnalytics::logLevelStarted(const Text& level, const Text& levelNo) {
  guarded([&] {
    // The event name has no prefix here: level "World 1" with number "3" is sent as "World_1_3".
    // Both texts are checked on this line, which is why they can be dereferenced below.
    const std::string name = underscored(level, "level") + "_" + need(levelNo, "level number");
    engine::log("level  " + *level);
    sdk::analytics::logEvent(name);
    engine::log("Analytics: logLevelStarted:" + *level + ":" + *levelNo);
  });
}

// The first text is ignored, so it may be missing; unlike the two-text overload, the event name
// starts with "level_started_".
void CustomAnalytics::logLevelStarted(const Text&, const Text& level, const Text& levelNo) {
  guarded([&] {
    const std::string L = underscored(level, "level");
    sdk::analytics::logEvent("level_started_" + L + "_" + need(levelNo, "level number"));
    engine::log("Analytics: level_started" + L + "_" + *levelNo);
  });
}

void CustomAnalytics::logLevelFailed(const Text& level, const Text& levelNo) {
  guarded([&] {
    const std::string L = underscored(level, "level");
    sdk::analytics::logEvent("level_failed_" + L + "_" + need(levelNo, "level number"));
    engine::log("Analytics: level_failed_" + L + "_" + *levelNo);
  });
}

void CustomAnalytics::logLevelFailed(const Text& world, const Text& level, const Text& levelNo) {
  guarded([&] {
    const std::string L = underscored(level, "level");
    sdk::analytics::logEvent("level_failed_" + L + "_" + need(levelNo, "level number"));
    engine::log("Analytics: level_failed_" + L + "_" + *levelNo);
    // The world appears only in this log line and is checked after the event is sent, so a missing
    // world costs the line but not the event.
    engine::log("Analytics: logLevelFailed:" + need(world, "world") + ":" + L + ":" + *levelNo);
  });
}

void CustomAnalytics::logLevelCompleted(const Text& level, const Text& levelNo) {
  guarded([&] {
    const std::string L = underscored(level, "level");
    sdk::analytics::logEvent("level_completed_" + L + "_" + need(levelNo, "level number"));
    engine::log("Analytics: level_completed_" + L + "_" + *levelNo);
  });
}

// The first text is dropped and the two-text overload does the work under its own guard.
void CustomAnalytics::logLevelCompleted(const Text&, const Text& level, const Text& levelNo) {
  logLevelCompleted(level, levelNo);
}

void CustomAnalytics::logNotificationOpened(const Text& level) {
  guarded([&] {
    const std::string L = underscored(level, "level");
    engine::log("level  " + *level);
    // The event name takes the underscored text, while the log lines keep the blanks of the
    // original.
    sdk::analytics::logEvent("Open_" + L);
    engine::log("Analytics: Open_" + *level);
  });
}

void CustomAnalytics::logDesignEvent(const Text& eventName) {
  guarded([&] {
    const std::string name = underscored(eventName, "event");
    sdk::analytics::logEvent(name);
    engine::log("Analytics: " + name);
  });
}

int CustomAnalytics::getConsentValue() {
  // A value below 2 is read again on each call, so a later change in the settings is picked up; 2
  // or more is kept without another read. With nothing stored the result is 0.
  if (ConsentValue < 2) ConsentValue = engine::Settings::getInt("ConsentValue", 0);
  return ConsentValue;
}
