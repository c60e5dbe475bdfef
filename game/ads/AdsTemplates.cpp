#include "game/ads/AdsTemplates.h"

#include "engine/core/GameObject.h"
#include "game/ads/AdIcon_Loader.h"
#include "game/ads/Adscaller.h"
#include "game/ads/FBEventHandler.h"
#include "game/ads/FB_BannerEventHandler.h"
#include "game/ads/GM_FPS_Decider.h"
#include "game/ads/MainAdsManagerController.h"
#include "game/ads/ReaderXMLController.h"
#include "game/ads/UnityAdsEventHandler.h"

const engine::TemplateRef& adsCallerTemplate() {
  static const engine::TemplateRef t = engine::Template::make("AdsCaller", [](engine::GameObject& root) {
    // The network handlers start before the ad caller, whose start asks the "fb" handler for a banner.
    root.addComponent<FBEventHandler>();
    root.addComponent<FB_BannerEventHandler>();
    root.addComponent<UnityAdsEventHandler>();
    root.addComponent<Adscaller>();
    root.addComponent<MainAdsManagerController>();
    // Last: its measurement ends long after the mediation controller has started.
    root.addComponent<GM_FPS_Decider>();
  });
  return t;
}

const engine::TemplateRef& adIconLoaderTemplate() {
  static const engine::TemplateRef t = engine::Template::make(
      "AdIcon_Loader", [](engine::GameObject& root) { root.addComponent<AdIcon_Loader>(); });
  return t;
}

const engine::TemplateRef& xmlReaderTemplate() {
  static const engine::TemplateRef t = engine::Template::make("xml_Readerobj", [](engine::GameObject& root) {
    auto* reader = root.addComponent<ReaderXMLController>();
    reader->AdsCaller = adsCallerTemplate();
    reader->AdIcon_Loader = adIconLoaderTemplate();
  });
  return t;
}
