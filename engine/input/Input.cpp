#include "engine/input/Input.h"

#include <cassert>

namespace engine {

const Touch& Input::touch(int i) {
  const auto& all = sys().touches();
  assert(i >= 0 && static_cast<std::size_t>(i) < all.size() && "Input::touch: index out of range");
  if (i < 0 || static_cast<std::size_t>(i) >= all.size()) {
    static const Touch none{-1, {}, {}, 0, TouchPhase::Cancelled, {}};  // release builds: a touch that is over
    return none;
  }
  return all[static_cast<std::size_t>(i)];
}

}  // namespace engine
