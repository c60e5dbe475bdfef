/*
 * Judges the reasons afresh each time it is enabled; an entry without a check is skipped.
 */
#include "game/scenes/FailureReason.h"

#include "engine/ui/Text.h"

std::string FailureReason::current() const {
  for (const Reason& r : reasons)
    if (r.holds && r.holds()) return r.text;
  return fallback;
}

void FailureReason::onEnable() {
  if (engine::Text* t = line.get()) t->text = current();
}
