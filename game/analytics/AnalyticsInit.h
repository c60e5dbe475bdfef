#pragma once
// Starts the analytics client when its object starts: asks the client to check its
// dependencies and, once they are available, switches data collection on and lets the
// advertising send its device-performance events (AdIDs::Check_Firebase). Any other answer
// leaves collection off, with one log line naming the status.

#include "engine/core/Component.h"

class AnalyticsInit : public engine::Component {
 public:
  /// True once the client answered that its dependencies are available (for the whole run).
  static inline bool initialized = false;

  void onStart() override;
  std::string typeName() const override { return "AnalyticsInit"; }
};
