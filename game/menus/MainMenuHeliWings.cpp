/*
 * Scales the turn by the frame time, so the speed does not depend on the frame rate.
 */
#include "game/menus/MainMenuHeliWings.h"

#include "engine/core/Engine.h"

void MainMenuHeliWings::onLateUpdate() {
  engine::vec3 axis(0.0f);
  // The enum value doubles as the vector index, so its numbers must stay 0 to 2: y at 100 degrees
  // per second and a 0.02 s frame gives (0, 2, 0).
  axis[static_cast<int>(direction)] = rotationSpeed * engine::Time::deltaTime();
  transform().rotate(axis, engine::Space::Self);
}
