#pragma once
// The mediation: which ad network serves a placement. An interstitial placement walks its
// order list (0: start and level selection, 1: in game, 2: exit) and asks each network in
// turn until one has an ad ready; when none has, the game's own full-screen promotion shows.
// A rewarded video walks list 3 and has no fallback. Rewards, whichever network paid, reach
// the subscribers of `videocomplete`. Made with the ad caller; survives scene changes.

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

/// A class-wide event with subscribers that can be dropped one by one or all at once.
class RewardEvent {
 public:
  using Handler = std::function<void()>;
  /// Adds a subscriber; the id unsubscribes it.
  int subscribe(Handler h);
  void unsubscribe(int id);
  void clear() { handlers_.clear(); }
  bool empty() const { return handlers_.empty(); }
  std::size_t size() const { return handlers_.size(); }
  /// Calls every subscriber of the moment (a subscriber may unsubscribe any of them meanwhile).
  void raise();

 private:
  std::vector<std::pair<int, Handler>> handlers_;
  int next_ = 1;
};

/// What the mediation has done this run (the `dump adids` command).
struct MediationStats {
  int walks = 0;       // interstitial walks
  int videoWalks = 0;  // rewarded-video walks
  int rewards = 0;     // give_Reward calls
  int promotions = 0;  // own full-screen promotions loaded
  std::string lastServed;  // the code that served the last walk, "none" when nobody did
};

class MainAdsManagerController : public engine::Component {
 public:
  // [SECTION] Class-wide
  static inline engine::Ref<MainAdsManagerController> instance;
  /// Raised when a rewarded ad pays out.
  static inline RewardEvent videocomplete;

  /// The network or rule code looked at last.
  std::string tempadorder_name;

  void onStart() override;
  void onDestroy() override;

  // [SECTION] Walks
  /// Interstitial walk over order list `list` (0..2), the own promotion when nobody serves.
  void show_AD_Inster_NOW(int list);
  /// Rewarded-video walk over order list 3.
  void show_AD_Video();
  /// The entry at `position` of order list `list`, or "null" when there is none.
  std::string get_NetworkName(int list, int position) const;
  /// One try by network code; true when that network had an ad ready and was asked to show it.
  bool show_AD_NetworkInster(const std::string& code);
  bool show_AD_NetworkVideo(const std::string& code);

  // [SECTION] One network's try
  bool show_Admob_Inster();
  bool show_Admob_Video();
  bool show_Admob_RewardInster();
  bool show_FB_Inster();
  bool show_FB_Video();
  bool show_Unity_Inster();
  bool show_Unity_Video();
  bool show_IrnS_Inster() { return false; }
  bool show_Irns_Video() { return false; }
  bool show_Applovin_Inster() { return false; }
  bool show_Applovin_Video() { return false; }
  /// The own full-screen promotion, when a picture of it is ready.
  bool show_My_Inster();
  void totalAddnetwork_traverse();
  void last_insterAd(int list);

  // [SECTION] Rewards
  /// A rewarded ad paid out: raises `videocomplete`.
  void give_Reward();
  void removeall_rewardevent() { videocomplete.clear(); }

  // [SECTION] Performance rules
  /// Applies the rule of list 4 at `band` (0..4) to the switches of AdIDs.
  void Check_AD_performance(int band);
  /// Threshold `index` (0..4) of list 5 as a number; 18 when missing or not a number.
  int get_FPSValue(int index);

  /// What the mediation has done, for the dump.
  static inline MediationStats stats;
  /// Forgets the class-wide state (a fresh run, for tests).
  static void resetClassState();

  const engine::MethodTable& methods() const override;
  std::string typeName() const override { return "MainAdsManagerController"; }
  void describe(nlohmann::json& out) const override;

 private:
  template <class Try>
  void walk(int list, Try&& tryCode);
};
