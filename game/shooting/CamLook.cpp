/*
 * Each frame the scroll input is added to the stored roll, which is clamped and written negated as
 * local z, leaving x and y alone.
 */
#include "game/shooting/CamLook.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "kits/touch/TouchControls.h"

void CamLook::onStart() { transform().setLocalRotation(engine::quat(1, 0, 0, 0)); }

void CamLook::onUpdate() {
  rotationZ += kits::TouchControls::current().axis("Mouse ScrollWheel") * sensitivityZ * 10;
  rotationZ = std::clamp(rotationZ, -45.0f, 45.0f);
  const engine::vec3 e = transform().localEulerAngles();
  transform().setLocalEulerAngles({e.x, e.y, -rotationZ});
}
