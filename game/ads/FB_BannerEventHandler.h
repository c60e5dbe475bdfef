#pragma once
// The "fb" network's bottom banner. It is tried first whenever a banner is wanted; when all
// three of its placement ids fail (or its first id is empty, or "fb" banners are switched
// off) the "admob" top banner takes over, and a later "fb" banner that loads hides it again.

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "sdk/fb/FbAds.h"

class FB_BannerEventHandler : public engine::Component {
 public:
  static inline engine::Ref<FB_BannerEventHandler> instance;

  std::shared_ptr<sdk::fb::AdView> adView;
  /// The banner is loaded and shown.
  bool is_baner_on = false;
  /// A load may start.
  bool checking = false;
  bool firstIDcheck = false, secondIDcheck = false;

  void onWake() override;
  void onStart() override;
  void onDestroy() override;

  void load_Banner();
  /// After a failure: the next placement id, or the "admob" banner once all three failed.
  void on_failbanner();
  /// Takes the banner away (when it is on).
  void ondestroy_Banner();
  std::string get_fbid() const;

  std::string typeName() const override { return "FB_BannerEventHandler"; }
  void describe(nlohmann::json& out) const override;
};
