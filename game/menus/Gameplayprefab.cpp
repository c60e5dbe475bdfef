/*
 * Asks for the banner once on wake, and does nothing if no Adscaller exists by then.
 */
#include "game/menus/Gameplayprefab.h"

#include "game/ads/Adscaller.h"

void Gameplayprefab::onWake() {
  if (Adscaller* ads = Adscaller::instance.get()) ads->show_smartbanner();
}
