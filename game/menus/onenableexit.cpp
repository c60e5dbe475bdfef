/*
 * Calls on_exit_AD() at each enabling if an Adscaller instance exists.
 */
#include "game/menus/onenableexit.h"

#include "game/ads/Adscaller.h"

void onenableexit::onEnable() {
  if (Adscaller* ads = Adscaller::instance.get(); ads && isInterstitial) ads->on_exit_AD();
}
