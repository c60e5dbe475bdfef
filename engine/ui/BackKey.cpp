#include "engine/ui/BackKey.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"

namespace engine {

Button* BackKey::target() const {
  for (const Ref<Button>& ref : buttons) {
    Button* b = ref.get();
    if (!b || !b->gameObject().activeInHierarchy() || !b->canPress()) continue;
    const UiRect* rect = b->gameObject().getComponent<UiRect>();
    if (!rect) continue;
    if (UiSystem::current().selectableAt(rect->screenRect().center()) == b) return b;
  }
  return nullptr;
}

void BackKey::onUpdate() {
  const std::uint64_t frame = Engine::current().clock().frame;
  // Components get no callbacks while the app is covered: a gap in the frames means the
  // key may have closed what covered it.
  const bool fresh = lastFrame_ != 0 && frame == lastFrame_ + 1;
  lastFrame_ = frame;
  const InputSystem& in = InputSystem::current();
  // What the key is for is settled when it goes down: a picture over the screen that the
  // release closes (a full-screen promotion) keeps the key for itself.
  if (in.keyPressed(Key::Escape)) armed_ = fresh && target() != nullptr;
  if (!in.keyReleased(Key::Escape)) return;
  const bool armed = armed_;
  armed_ = false;
  if (!armed) return;
  if (Button* b = target()) b->press();
}

}  // namespace engine
