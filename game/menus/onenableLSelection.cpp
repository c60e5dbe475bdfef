/*
 * Forwards each enabling to Adscaller, or does nothing without an instance.
 */
#include "game/menus/onenableLSelection.h"

#include "game/ads/Adscaller.h"

void onenableLSelection::onEnable() {
  if (Adscaller* ads = Adscaller::instance.get(); ads && isInterstitial) ads->on_levelselection();
}
