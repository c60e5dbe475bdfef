#pragma once
// The game's single entry to the analytics service: level and design happenings become
// event names without parameters (blanks in the level or event text become "_"), each with
// its diagnostic line. No failure of the service reaches the caller: it is caught and
// logged as "Analytics: Error in Analytics: " with the error's text.
//
// A text argument may be missing (std::nullopt), as a caller without a level name would
// pass; the operation then sends nothing and logs the error line.

#include <optional>
#include <string>

class CustomAnalytics {
 public:
  using Text = std::optional<std::string>;

  /// -1 when the application starts; the cached settings key "ConsentValue".
  static inline int ConsentValue = -1;

  /// Sends L + "_" + levelNo (L: `level` with blanks as "_").
  static void logLevelStarted(const Text& level, const Text& levelNo);
  /// Sends "level_started_" + L + "_" + levelNo; `world` is not part of the name.
  static void logLevelStarted(const Text& world, const Text& level, const Text& levelNo);
  /// Sends "level_failed_" + L + "_" + levelNo.
  static void logLevelFailed(const Text& level, const Text& levelNo);
  /// As the two-text form; the diagnostic lines also name `world`.
  static void logLevelFailed(const Text& world, const Text& level, const Text& levelNo);
  /// Sends "level_completed_" + L + "_" + levelNo.
  static void logLevelCompleted(const Text& level, const Text& levelNo);
  static void logLevelCompleted(const Text& world, const Text& level, const Text& levelNo);
  /// Sends "Open_" + L.
  static void logNotificationOpened(const Text& level);
  /// Sends the design name with blanks as "_".
  static void logDesignEvent(const Text& eventName);
  /// The settings key "ConsentValue" (0 when missing), read while the cached value is below 2.
  static int getConsentValue();
};
