#include "game/menus/Mainplayprefab.h"

#include "engine/core/Engine.h"
#include "game/ads/AdsCommon.h"
#include "game/ads/Adscaller.h"

void Mainplayprefab::onWake() {
  if (onetime) engine::instantiate(xml_Readerobj);
}

void Mainplayprefab::onStart() {
  // The menu runs at normal speed whatever the previous scene left behind (a paused level).
  engine::Time::setTimeScale(1);
  Adscaller* ads = Adscaller::instance.get();
  if (onetime) {
    // The first visit of the run: a banner only (the ad caller rarely exists this early).
    onetime = false;
    if (ads && ads::onAndroid()) ads->show_smartbanner();
  } else if (ads) {
    ads->show_smartbanner();
    ads->on_levelselection();
  }
}
