/*
 * Chooses between two Adscaller calls by isInterstitial; without an instance neither is made.
 */
#include "game/menus/onenablefailsuccess.h"

#include "game/ads/Adscaller.h"

void onenablefailsuccess::onEnable() {
  Adscaller* ads = Adscaller::instance.get();
  if (!ads) return;
  if (isInterstitial)
    ads->on_fail_sucess_commercial_AD();
  else
    ads->on_pause_AD();
}
