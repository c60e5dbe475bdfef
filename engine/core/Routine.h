#pragma once
// Timed routines: C++20 coroutines that wait between their steps. A routine belongs to
// the component that started it and ends with it. All waits are checked by the frame
// loop; nothing blocks.
//
//   engine::Routine Fader::FadeOut() {
//     co_await engine::WaitForSeconds{1.0f};        // game time: stands still while paused
//     co_await engine::WaitForSecondsRealtime{0.5f};
//     co_await engine::NextFrame{};
//     co_await engine::WaitUntil{[this] { return ready_; }};
//     co_await request;                              // a std::shared_ptr<AsyncOperation>
//   }
//
// Pitfalls of g++ 12: build containers in a named variable before a co_await (no braced
// lists inside the expression), and pass state as parameters, never as lambda captures of
// a lambda coroutine.

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>

#include "engine/core/AsyncOperation.h"
#include "engine/core/MethodTable.h"

namespace engine {

/// What a suspended routine waits for.
struct RoutineWait {
  enum class Kind { None, GameTime, RealTime, NextFrame, EndOfFrame, Condition };
  Kind kind = Kind::None;
  double until = 0;             // GameTime, RealTime
  std::uint64_t frame = 0;      // the frame in which it suspended
  std::function<bool()> condition;
};

class Routine {
 public:
  struct promise_type {
    RoutineWait wait;
    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept;
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (handle_) handle_.destroy();
      handle_ = o.handle_;
      o.handle_ = {};
    }
    return *this;
  }
  ~Routine() {
    if (handle_) handle_.destroy();
  }

  bool valid() const { return static_cast<bool>(handle_); }
  /// Hands the coroutine over (the scheduler owns it from then on).
  Handle release() {
    Handle h = handle_;
    handle_ = {};
    return h;
  }

  /// Awaiting a routine inside another runs it under the same owner and resumes the outer
  /// one when it has finished.
  bool await_ready() const noexcept { return !handle_; }
  void await_suspend(Handle outer);
  void await_resume() const noexcept {}

 private:
  Handle handle_;
};

/// Identifies a running routine, to stop it.
struct RoutineId {
  std::uint64_t value = 0;
  explicit operator bool() const { return value != 0; }
};

/// Waits `seconds` of game time (scaled by the game-speed factor), at least until the next frame.
struct WaitForSeconds {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

/// Waits `seconds` of real time, whatever the game-speed factor.
struct WaitForSecondsRealtime {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

/// Resumes in the next frame, after its per-frame callbacks.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

/// Resumes at the end of this frame, after drawing.
struct EndOfFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

/// Resumes once the condition holds (checked once a frame; not at all when it already holds).
struct WaitUntil {
  std::function<bool()> condition;
  bool await_ready() const { return condition(); }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

/// Awaiting an operation resumes once it is done, or cancelled (it never will be done then).
template <class T>
  requires std::is_base_of_v<AsyncOperation, T>
WaitUntil operator co_await(std::shared_ptr<T> op) {
  return WaitUntil{[op] { return !op || op->isDone() || op->cancelled(); }};
}

template <class T>
void MethodTable::Builder<T>::routine(std::string name, Routine (T::*fn)()) {
  table_.methods_[std::move(name)].routine = [fn](Component& c, const std::any*) {
    return (static_cast<T&>(c).*fn)();
  };
}

template <class T>
template <class A>
void MethodTable::Builder<T>::routine(std::string name, Routine (T::*fn)(A)) {
  table_.methods_[std::move(name)].routine = [fn](Component& c, const std::any* arg) {
    using V = std::decay_t<A>;
    const V* v = arg ? std::any_cast<V>(arg) : nullptr;
    return (static_cast<T&>(c).*fn)(v ? *v : V{});
  };
}

}  // namespace engine
