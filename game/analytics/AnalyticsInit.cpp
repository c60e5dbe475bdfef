#include "game/analytics/AnalyticsInit.h"

#include "engine/core/Log.h"
#include "game/ads/AdIDs.h"
#include "sdk/analytics/AnalyticsClient.h"

void AnalyticsInit::onStart() {
  // The answer may come after this scene is gone; it touches only what lives for the run.
  sdk::analytics::checkAndFixDependencies([](sdk::analytics::DependencyStatus status) {
    if (status != sdk::analytics::DependencyStatus::Available) {
      engine::logWarning("Could not resolve all analytics dependencies: " + sdk::analytics::toString(status));
      return;
    }
    engine::log("Enabling data collection.");
    sdk::analytics::setAnalyticsCollectionEnabled(true);
    initialized = true;
    AdIDs::Check_Firebase = true;
  });
}
