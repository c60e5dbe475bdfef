/*
 * Averages the frame rate over a series of waits and turns the result into a band number for the
 * mediation controller. The routine started by onStart fills average_val, saves it or swaps it for
 * the saved value, and ends in decider_fps, which picks the band. The limits are read from the
 * controller at the moment of use, so it must exist when the measurement ends; otherwise the
 * routine's catch logs the error and no band is applied.
 */
#include "game/ads/GM_FPS_Decider.h"

#include <cmath>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Settings.h"
#include "game/ads/AdIDs.h"
#include "game/ads/MainAdsManagerController.h"
#include "game/ads/AdsCommon.h"
#include "sdk/analytics/AnalyticsClient.h"

namespace {

MainAdsManagerController& mediation() {
  MainAdsManagerController* m = MainAdsManagerController::instance.get();
  if (!m) throw std::runtime_error("the mediation controller does not exist");
  return *m;
}

int threshold(int index) { return mediation().get_FPSValue(index); }

// Straight to the analytics client; a failure of the client is logged and goes no further.
void reportPerformanceEvent(const std::string& name) {
  ads::guarded([&] { sdk::analytics::logEvent(name); });
}

// The analytics event of a frame rate's band; the first matching band wins.
const char* bandEvent(int fps) {
  if (fps < threshold(0)) return "APPQUIT_Quit";
  if (fps < threshold(1)) return "APPQUIT_VSM";
  if (fps >= threshold(1) && fps <= threshold(2)) return "APPQUIT_SM";
  if (fps >= threshold(2) && fps <= threshold(3)) return "APPQUIT_MM";
  if (fps >= threshold(3) && fps <= threshold(4)) return "APPQUIT_HH";
  return "APPQUIT_VHH";
}

}  // namespace

void GM_FPS_Decider::onStart() { startRoutine(measure()); }

engine::Routine GM_FPS_Decider::measure() {
  average_val = 0;
  for (int i = 0; i < count_wait; ++i) {
    const std::uint64_t frames = engine::Time::frameCount();
    const double started = engine::Time::realTime();
    co_await engine::WaitForSeconds{frequency};
    const double elapsed = engine::Time::realTime() - started;
    // A wait that measured no time counts as 0 frames per second, which avoids a division by zero.
    const double rate = elapsed > 0 ? static_cast<double>(engine::Time::frameCount() - frames) / elapsed : 0;
    // Each interval is rounded before it is added, and the division below drops the fraction: 30,
    // 30 and 31 give 91 / 3 = 30.
    average_val += static_cast<int>(std::lround(rate));
  }
  if (count_wait > 0) average_val /= count_wait;
  engine::log("average_val" + std::to_string(average_val));
  record.measured = average_val;
  try {
    const int stored = engine::Settings::getInt("GM_FPS_D", 0);
    if (stored != 0) {
      // An earlier run measured: its value decides, unless this run is slower than the lowest band.
      record.stored = stored;
      // Leaves without applying a band: with a lowest limit of 12 and a stored 40, a run that
      // measured 10 keeps 10 in average_val and changes no switch.
      if (average_val < threshold(0)) co_return;
      average_val = stored;
    } else {
      engine::Settings::setInt("GM_FPS_D", average_val);
      engine::Settings::save();
      record.stored = average_val;
      if (AdIDs::Check_Firebase) {
        record.event = bandEvent(average_val);
        reportPerformanceEvent(record.event);
      }
    }
    decider_fps();
  } catch (const std::exception& ex) {
    engine::log(std::string("ex-") + ex.what());
  }
}

void GM_FPS_Decider::decider_fps() {
  const int v = average_val;
  // Neighbouring bands share a limit and the first match wins: with limits 12, 22 and 27, a value
  // of 27 gives band 1 and 11 gives none.
  if (v < threshold(0)) return;
  if (v < threshold(1)) on_veryLow();
  else if (v >= threshold(1) && v <= threshold(2)) on_Low();
  else if (v >= threshold(2) && v <= threshold(3)) on_Medium();
  else if (v >= threshold(3) && v <= threshold(4)) on_High();
  else if (v >= threshold(4)) on_veryHigh();
}

void GM_FPS_Decider::band(int index) {
  record.band = index;
  mediation().Check_AD_performance(index);
}

void GM_FPS_Decider::on_veryLow() { band(0); }
void GM_FPS_Decider::on_Low() { band(1); }
void GM_FPS_Decider::on_Medium() { band(2); }
void GM_FPS_Decider::on_High() { band(3); }
void GM_FPS_Decider::on_veryHigh() { band(4); }

void GM_FPS_Decider::describe(nlohmann::json& out) const {
  out["frequency"] = frequency;
  out["count_wait"] = count_wait;
  out["average_val"] = average_val;
}
