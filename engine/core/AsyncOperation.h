#pragma once
// Something that completes later, a frame or more after it was asked for: a scene loaded
// in the background, a web request. A timed routine can `co_await` a shared_ptr to one.

#include <memory>

namespace engine {

class AsyncOperation {
 public:
  virtual ~AsyncOperation() = default;
  /// True once the operation has finished, whether it succeeded or not.
  bool isDone() const { return done_; }
  /// True when it will never finish (something asked for later replaced it).
  bool cancelled() const { return cancelled_; }
  /// 0..1; 1 once done.
  float progress() const { return done_ ? 1.0f : progress_; }

 protected:
  void setProgress(float p) { progress_ = p; }
  void finish() { done_ = true; }
  void cancel() { cancelled_ = true; }

 private:
  bool done_ = false;
  bool cancelled_ = false;
  float progress_ = 0;
};

}  // namespace engine
