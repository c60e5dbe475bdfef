/*
 * Tests the static onetime before clearing it, so the first showing is skipped even if an ad
 * caller already exists.
 */
#include "game/menus/MainMenuadloader.h"

#include "game/ads/Adscaller.h"

void MainMenuadloader::onEnable() {
  Adscaller* ads = Adscaller::instance.get();
  if (!onetime && ads) ads->on_levelselection();
  onetime = false;
}
