/*
 * Forwards an event name to the analytics client inside the ads guard.
 */
#include "game/ads/PerformanceEvent.h"

#include "game/ads/AdsCommon.h"
#include "sdk/analytics/AnalyticsClient.h"

void reportPerformanceEvent(const std::string& name) {
  ads::guarded([&] { sdk::analytics::logEvent(name); });
}
