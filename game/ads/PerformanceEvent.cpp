#include "game/ads/PerformanceEvent.h"

#include "engine/core/Log.h"

void reportPerformanceEvent(const std::string& name) {
  // The analytics client lands with the menus; until then the event is only logged.
  engine::log("Analytics event " + name);
}
