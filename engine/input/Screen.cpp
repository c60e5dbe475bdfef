/*
 * Stores the host's screen size and density in the current engine, replacing unusable values.
 */
#include "engine/input/Screen.h"

namespace engine {

void Screen::setSize(int width, int height) {
  state().width = width < 1 ? 1 : width;
  state().height = height < 1 ? 1 : height;
}

// NaN fails the comparison too, so it also becomes 96.
void Screen::setDpi(float dpi) { state().dpi = dpi > 0 ? dpi : 96; }

}  // namespace engine
