/*
 * Moves an index by one per arrow press and switches every icon to match it. The wrap bound is
 * lastIndex(), not icons.size(), so the list length must agree with it.
 */
#include "game/menus/weapontoggler.h"

#include "engine/core/Log.h"

void weapontoggler::onStart() { showCurrent(); }

void weapontoggler::arrowforward() { step(1); }
void weapontoggler::arrowbackward() { step(-1); }

void weapontoggler::step(int by) {
  i += by;
  // With three icons, -1 becomes 2 and 3 becomes 0.
  if (i < 0) i = lastIndex();
  if (i > lastIndex()) i = 0;
  showCurrent();
  engine::log("i = " + std::to_string(i));
}

void weapontoggler::showCurrent() {
  for (std::size_t k = 0; k < icons.size(); ++k) engine::setActive(icons[k], static_cast<int>(k) == i);
}

const engine::MethodTable& weapontoggler::methods() const {
  static const auto table = engine::MethodTable::of<weapontoggler>("weapontoggler", [](auto& t) {
    t.call("arrowforward", &weapontoggler::arrowforward);
    t.call("arrowbackward", &weapontoggler::arrowbackward);
  });
  return table;
}
