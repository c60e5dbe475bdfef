#include "game/menus/Levelselectionprefab.h"

#include "engine/core/Engine.h"
#include "game/ads/Adscaller.h"
#include "game/ads/ReaderXMLController.h"

void Levelselectionprefab::onEnable() {
  engine::Time::setTimeScale(1);
  if (Adscaller* ads = Adscaller::instance.get()) {
    ads->show_smartbanner();
    return;
  }
  // The flag keeps a second showing from making a second caller while the first is on its way.
  ReaderXMLController* reader = ReaderXMLController::instance.get();
  if (reader && !reader->is_Available_adscallerobj) {
    reader->is_Available_adscallerobj = true;
    reader->start_adscallerobj();
  }
}
