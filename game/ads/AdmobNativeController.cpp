/*
 * Shows the ad caller's shared rectangle when its panel opens, or only requests one. A rectangle
 * loads hidden, so a requested one first appears at a later opening.
 */
#include "game/ads/AdmobNativeController.h"

#include "game/ads/AdIDs.h"
#include "game/ads/Adscaller.h"
#include "game/ads/AdsCommon.h"

void AdmobNativeController::onEnable() {
  ads::guarded([&] {
    Adscaller* a = Adscaller::instance.get();
    if (AdIDs::Ads_Off || !a) return;
    if (a->checkisrectangle) a->show_admob_mediumrectangle();
    else a->request_admob_mediumrectangle();
  });
}

void AdmobNativeController::onDisable() {
  if (Adscaller* a = Adscaller::instance.get(); a && a->checkisrectangle) a->hide_admob_mediumrectangle();
}

void AdmobNativeController::onDestroy() { onDisable(); }
