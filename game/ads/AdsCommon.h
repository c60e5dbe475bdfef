#pragma once
// What every advertising component shares: the guard around operations that talk to an ad
// network, the platform test, and the three-id fallback of the loaders.

#include <exception>
#include <string>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"

namespace ads {

/// Runs `f`; any error is caught and logged as `prefix` followed by its text ("ex-"), and
/// the caller returns normally. The steps after the failing one do not run.
template <class F>
void guarded(F&& f, std::string_view prefix = "ex-") {
  try {
    f();
  } catch (const std::exception& ex) {
    engine::log(std::string(prefix) + ex.what());
  } catch (...) {
    engine::log(std::string(prefix) + "unknown error");
  }
}

/// The game runs as on the phone platform (the device profile says; advertising runs there only).
bool onAndroid();

/// The placement id of a three-id fallback: the first while `first` is false, the second
/// while only `first` is set, the third when both are.
inline const std::string& fallbackId(bool first, bool second, const std::string& id1, const std::string& id2,
                                     const std::string& id3) {
  return !first ? id1 : !second ? id2 : id3;
}

/// One failed load: sets the next flag and returns true (try again), or returns false when
/// both were set already (give up; they stay set until a load succeeds).
inline bool nextFallback(bool& first, bool& second) {
  if (!first) return first = true;
  if (!second) return second = true;
  return false;
}

/// Shows or hides a scene object; an object that is not set is skipped.
inline void setShown(const engine::Ref<engine::GameObject>& object, bool shown) {
  if (engine::GameObject* o = object.get()) o->setActive(shown);
}

/// The error text for a placement id that is empty: such an id is never requested.
inline constexpr std::string_view kEmptyPlacementId = "the placement id is empty; not requested";

}  // namespace ads
