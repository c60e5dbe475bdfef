/*
 * Records in a routine's promise what it waits for, so the scheduler can tell when to resume it.
 * The awaitables all go through suspendOn, which also stamps the current frame. Awaiting another
 * routine starts it under the component whose routine is running, then waits on a shared finished
 * flag.
 */
#include "engine/core/Routine.h"

#include <exception>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

void suspendOn(Routine::Handle h, RoutineWait::Kind kind, double until = 0, std::function<bool()> condition = {}) {
  RoutineWait& w = h.promise().wait;
  w.kind = kind;
  w.until = until;
  w.frame = Engine::current().clock().frame;
  w.condition = std::move(condition);
}

}  // namespace

void Routine::promise_type::unhandled_exception() noexcept {
  try {
    // Rethrown only to learn its type; swallowed here, the exception ends this routine at its
    // final suspend and goes no further.
    throw;
  } catch (const std::exception& ex) {
    logError(std::string("Routine failed: ") + ex.what());
  } catch (...) {
    logError("Routine failed");
  }
}

void Routine::await_suspend(Handle outer) {
  Engine& e = Engine::current();
  Component* owner = e.runningSlot_ ? e.runningSlot_->ownerRef.get() : nullptr;
  if (!owner) {  // awaited outside the scheduler: nothing can run it, so do not wait for it
    suspendOn(outer, RoutineWait::Kind::NextFrame);
    return;
  }
  const RoutineId id = e.start(*owner, std::move(*this));
  std::shared_ptr<bool> finished;
  for (auto& s : e.routines_)
    if (s->id == id.value) finished = s->finished;
  if (!finished) finished = std::make_shared<bool>(true);  // it finished at once
  // The lambda shares ownership of the flag, so it can still be read once the inner routine's slot
  // is gone.
  suspendOn(outer, RoutineWait::Kind::Condition, 0, [finished] { return *finished; });
}

void WaitForSeconds::await_suspend(Routine::Handle h) const {
  // Stored as an absolute time: at gameTime 12, waiting 1.5 seconds gives 13.5.
  suspendOn(h, RoutineWait::Kind::GameTime, Engine::current().clock().gameTime + seconds);
}

void WaitForSecondsRealtime::await_suspend(Routine::Handle h) const {
  suspendOn(h, RoutineWait::Kind::RealTime, Engine::current().clock().realTime + seconds);
}

void NextFrame::await_suspend(Routine::Handle h) const { suspendOn(h, RoutineWait::Kind::NextFrame); }

void EndOfFrame::await_suspend(Routine::Handle h) const { suspendOn(h, RoutineWait::Kind::EndOfFrame); }

void WaitUntil::await_suspend(Routine::Handle h) const { suspendOn(h, RoutineWait::Kind::Condition, 0, condition); }

}  // namespace engine
