#pragma once

#include <string>

/// Sends one of the frame-rate decider's "APPQUIT_…" events straight to the analytics
/// client; a failure of the client is logged and goes no further.
void reportPerformanceEvent(const std::string& name);
