/*
 * Runs the level countdown: onStart takes the limit from the slot of
 * GlobalScripts::CurrLevelIndex, then onUpdate subtracts the frame time, refreshes the counter
 * and, on the first frame below zero, shows the time-up message and asks GameManager_LS6 to fail
 * the level. The latch isTimeOver keeps this to one request. It is static and outlives the
 * component, so onStart has to clear it.
 */
#include "game/gameplay/TimeController.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/gameplay/GameManager_LS6.h"
#include "game/gameplay/GlobalScripts.h"

bool TimeController::isTimeOver = false;

const engine::MethodTable& TimeController::methods() const {
  static const auto table = engine::MethodTable::of<TimeController>("TimeController", [](auto& t) {
    t.call("starton_failtime", &TimeController::starton_failtime);
  });
  return table;
}

void TimeController::onStart() {
  // Level index 23 gives slot 3, so levels ten apart share a limit.
  remainder = GlobalScripts::CurrLevelIndex % 10;  // truncating, as the index is never negative in play
  isTimeOver = false;
  if (remainder < 0 || remainder >= static_cast<int>(timeToCompleteLevels.size())) {
    // Without a limit for this slot the countdown would fail the level at once: leave it stopped.
    engine::logWarning("TimeController: no time limit for slot " + std::to_string(remainder) + " (" +
                std::to_string(timeToCompleteLevels.size()) + " set); the countdown does not run");
    setEnabled(false);
    return;
  }
  timeToCompleteLevel = static_cast<float>(timeToCompleteLevels[static_cast<std::size_t>(remainder)]);
}

void TimeController::onUpdate() {
  float t = timeToCompleteLevel;
  // Both parts are taken before the subtraction below, so the counter shows the time at the start
  // of the frame: 125.4 gives 2 and 5, shown as "02:05".
  const int minutes = static_cast<int>(std::fabs(t / 60.0f));
  const int seconds = static_cast<int>(t) % 60;
  if (t >= 0) {
    t -= engine::Time::deltaTime();
    timeToCompleteLevel = t;
  }
  if (t < 0 && !isTimeOver) {
    if (engine::Text* up = TimeUptext.get()) {
      if (engine::Transform* parent = up->transform().parent()) parent->gameObject().setActive(true);
      up->text = "Time's Up You Are Late ";
    }
    if (GameManager_LS6::instance) GameManager_LS6::instance->OnFailAfter(0);
    // Stops this block on later frames, as t stays below zero until starton_failtime sets it
    // again.
    isTimeOver = true;
  }
  if (engine::Text* counter = timecounterText.get())
    counter->text = "0" + std::to_string(minutes) + ":" + (seconds <= 9 ? "0" : "") + std::to_string(seconds);
}

// Clears the latch along with the time; otherwise the second run-out would pass without a failure
// request.
void TimeController::starton_failtime() {
  timeToCompleteLevel = 10.0f;
  isTimeOver = false;
}

void TimeController::describe(nlohmann::json& out) const {
  out["timeToCompleteLevel"] = timeToCompleteLevel;
  out["remainder"] = remainder;
  out["isTimeOver"] = isTimeOver;
}
