#pragma once
// The ad caller: the "admob" network's adapter (top banner, medium rectangle, interstitial,
// rewarded video, rewarded interstitial, store links) and the placement operations the
// scene and panel hooks call (banner, level selection, pause, result dialogs, exit). Made
// once per run from the AdsCaller template; survives scene changes.
//
// Placement operations for the hooks, all safe to call at any time:
//   show_smartbanner()              a banner: the "fb" bottom banner, "admob" as its fallback
//   hide_smartbanner()              both banners away
//   on_levelselection()             interstitial, order list 0 (suppressed by checkFull_LevelMain)
//   on_pause_AD()                   interstitial, lists 0, 1, 2 in turn (checkFull_Pause)
//   on_fail_sucess_commercial_AD()  interstitial, order list 1 (checkFull_SuccessFail)
//   on_exit_AD()                    interstitial, order list 2 (checkFull_Exit)

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "sdk/admob/AdmobAds.h"

class Adscaller : public engine::Component {
 public:
  // [SECTION] Class-wide
  /// The ad caller; empty until it exists.
  static inline engine::Ref<Adscaller> instance;
  static inline std::shared_ptr<sdk::admob::BannerView> bannerView;  // top banner
  static inline std::shared_ptr<sdk::admob::BannerView> bannerRec;   // medium rectangle
  static inline std::shared_ptr<sdk::admob::InterstitialAd> interstitial;
  static inline std::shared_ptr<sdk::admob::RewardedAd> rewardedvideo;

  // [SECTION] State
  std::shared_ptr<sdk::admob::RewardedInterstitialAd> rewardedInterstitialAd;
  bool checkisbanner = false, checkisrectangle = false, checkisinterstitial = false;
  bool checkisRewardinterstitial = false, checkisvideo = false;
  bool checkingbanad = false, checkingrecad = false;
  bool firstIDcheckban = false, secondIDcheckban = false;
  bool firstIDcheckbanrec = false, secondIDcheckbanrec = false;
  bool firstIDcheckinst = false, secondIDcheckinst = false;
  bool firstIDcheck_rewardinst = false, secondIDcheck_rewardinst = false;
  /// Which of the three orders the next pause placement uses (0, 1, 2).
  int pausecount = 0;

  // [SECTION] Callbacks
  void onWake() override;
  void onStart() override;
  void onDestroy() override;

  // [SECTION] Placements
  /// Asks for a banner: the "fb" bottom banner unless it is already shown.
  void show_smartbanner();
  /// Destroys the "fb" banner and hides the "admob" one.
  void hide_smartbanner();
  void on_levelselection();
  void on_pause_AD();
  void on_fail_sucess_commercial_AD();
  void on_exit_AD();
  /// The start-up banner (phone platform only).
  void startupadscaller();

  // [SECTION] "admob" top banner and medium rectangle
  void request_admob_smartbanner();
  void show_admob_smartbanner();
  void hide_admob_smartbanner();
  void hide_allbanner();
  void request_admob_mediumrectangle();
  void show_admob_mediumrectangle();
  void hide_admob_mediumrectangle();

  // [SECTION] "admob" full-screen ads
  void RequestInterstitial();
  void show_AdmobInsterstitial();
  void RequestVideo();
  void show_AdmobVideo();
  void Request_RewardedInterstitial();
  void ShowRewardedInterstitialAd();

  // [SECTION] Current placement ids of the fallbacks
  std::string get_admob_banIDs() const;
  std::string get_admob_banrecIDs() const;
  std::string get_admob_instIDs() const;
  std::string get_admob_rewardinstIDs() const;

  // [SECTION] Store links
  void moreapps_Link();
  void rateus_Link();

  const engine::MethodTable& methods() const override;
  std::string typeName() const override { return "Adscaller"; }
  void describe(nlohmann::json& out) const override;

 private:
  void onBannerFailed();
  void onRectangleFailed();
  void onInterstitialFailed();
  void onRewardedInterstitialLoaded(std::shared_ptr<sdk::admob::RewardedInterstitialAd> ad, const std::string& error);
  void interstitialPlacement(bool suppressed, int list);
  bool videoRewardDue_ = false;  // a shown video has not paid yet
  std::shared_ptr<sdk::admob::RewardedInterstitialAd> pendingRewardedInterstitial_;  // in flight
};
