/*
 * Looks up the controller and the indicator on its own object at wake, so the indicator is known
 * when start passes its cockpit cameras to the flight view.
 */
#include "game/shooting/PlayerManager.h"

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "kits/aircombat/FlightView.h"
#include "kits/aircombat/Indicator.h"
#include "kits/aircombat/PlayerController.h"

void PlayerManager::onWake() {
  PlayerControl = getComponent<kits::PlayerController>();
  Indicate = getComponent<kits::Indicator>();
}

void PlayerManager::onStart() {
  kits::Indicator* indicator = Indicate.get();
  kits::FlightView* view = engine::findObjectOfType<kits::FlightView>();
  // Without an indicator or a flight view there is nothing to hand over.
  if (!indicator || !view) return;
  for (const engine::Ref<engine::Camera>& camera : indicator->CockpitCamera)
    if (engine::Camera* c = camera.get()) view->AddCamera(c);
}
