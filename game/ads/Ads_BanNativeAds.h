#pragma once
// A menu panel's "fb" medium rectangle (three placement ids in turn, then the "admob"
// rectangle), with the panel's promotion icon shown until one loads.

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "sdk/fb/FbAds.h"

class Ads_BanNativeAds : public engine::Component {
 public:
  enum class ScreenOrientation { Unknown, Portrait, Landscape };

  std::shared_ptr<sdk::fb::AdView> adView;
  engine::Ref<engine::GameObject> Adicon;
  bool firstIDcheck = false, secondIDcheck = false;
  /// The screen orientation when its rectangle was shown.
  ScreenOrientation currentScreenOrientation = ScreenOrientation::Unknown;

  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

  void LoadBanner();
  /// After a failure: the next placement id, or the "admob" rectangle once all three failed.
  void on_fail();
  std::string get_fbid() const;

  std::string typeName() const override { return "Ads_BanNativeAds"; }

 private:
  void leave();
};
