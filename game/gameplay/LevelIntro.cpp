/*
 * Runs a timed intro: onEnable aims the camera and shows the listed objects, and the delayed EndIt
 * hides them and starts the objectives.
 */
#include "game/gameplay/LevelIntro.h"

#include "engine/core/Engine.h"
#include "game/gameplay/ObjectiveHandler.h"

const engine::MethodTable& LevelIntro::methods() const {
  static const auto table = engine::MethodTable::of<LevelIntro>("LevelIntro", [](auto& t) {
    t.call("EndIt", &LevelIntro::EndIt);
  });
  return table;
}

void LevelIntro::onEnable() {
  engine::Camera* cam = Cam.get();
  engine::GameObject* dummy = CamDummie.get();
  if (dummy && DontRotate && cam) cam->transform().setRotation(dummy->transform().rotation());
  for (auto& r : ToEnable)
    if (engine::GameObject* go = r.get()) go->setActive(true);
  invoke("EndIt", delay);
}

// The component goes last, after the objectives have started. Without a handler in the scene the
// intro still cleans up.
void LevelIntro::EndIt() {
  for (auto& r : ToEnable)
    if (engine::GameObject* go = r.get()) go->setActive(false);
  if (ObjectiveHandler::instance) ObjectiveHandler::instance->InitObjeiveMech();
  engine::destroy(this);
}
