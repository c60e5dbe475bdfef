/*
 * Serves an ad by trying the network codes of an order list one after another until a try
 * succeeds. The lists are read from ReaderXMLController's ad_list; walk steps through one list and
 * hands each code to show_AD_NetworkInster or show_AD_NetworkVideo, which pick the network's own
 * try. The performance rules and frame-rate limits sit in the same table, as lists 4 and 5, and
 * the rules change the shared switches in AdIDs. An absent handler is thrown as an exception by
 * need, so the entry points that start a walk or apply a rule run inside ads::guarded.
 */
#include "game/ads/MainAdsManagerController.h"

#include <cctype>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/ads/AdIDs.h"
#include "game/ads/Adscaller.h"
#include "game/ads/AdsCommon.h"
#include "game/ads/FBEventHandler.h"
#include "game/ads/FB_BannerEventHandler.h"
#include "game/ads/ReaderXMLController.h"
#include "game/ads/UnityAdsEventHandler.h"

namespace {

// Turns an empty reference into an exception that names what is absent, so the tries can use the
// result without a null check.
template <class T>
T& need(const engine::Ref<T>& ref, const char* what) {
  T* p = ref.get();
  if (!p) throw std::runtime_error(std::string(what) + " does not exist");
  return *p;
}

Adscaller& caller() { return need(Adscaller::instance, "the ad caller"); }
FBEventHandler& fb() { return need(FBEventHandler::instance, "the \"fb\" handler"); }
UnityAdsEventHandler& unity() { return need(UnityAdsEventHandler::instance, "the \"unityad\" handler"); }

// A decimal integer as the platform parses one: blanks around it, an optional sign, digits.
int parseDecimal(const std::string& text) {
  std::size_t i = 0, n = text.size();
  while (i < n && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  while (n > i && std::isspace(static_cast<unsigned char>(text[n - 1]))) --n;
  bool negative = false;
  // At most one sign is taken; the check after it rejects blank text and a lone sign.
  if (i < n && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  if (i == n) throw std::invalid_argument("Input string was not in a correct format.");
  long long v = 0;
  for (; i < n; ++i) {
    if (!std::isdigit(static_cast<unsigned char>(text[i]))) throw std::invalid_argument("Input string was not in a correct format.");
    v = v * 10 + (text[i] - '0');
    // Checked after each digit, so v cannot overflow on long input. 2147483648 passes here because
    // it is valid with a minus sign; the check after the sign is applied rejects it as a positive
    // number.
    if (v > 2147483648LL) throw std::out_of_range("Value was either too large or too small for an Int32.");
  }
  v = negative ? -v : v;
  if (v > 2147483647LL) throw std::out_of_range("Value was either too large or too small for an Int32.");
  return static_cast<int>(v);
}

}  // namespace

// [SECTION] Reward event

int RewardEvent::subscribe(Handler h) {
  handlers_.emplace_back(next_, std::move(h));
  return next_++;
}

void RewardEvent::unsubscribe(int id) {
  std::erase_if(handlers_, [id](const auto& p) { return p.first == id; });
}

void RewardEvent::raise() {
  // A copy is walked because a handler may subscribe or unsubscribe, which would invalidate
  // iterators into handlers_. A handler added during the raise is first called by the next one.
  const auto now = handlers_;
  for (const auto& [id, h] : now) {
    // A subscriber dropped by an earlier one in this raise is not called.
    const bool still = std::any_of(handlers_.begin(), handlers_.end(), [id = id](const auto& p) { return p.first == id; });
    if (still && h) h();
  }
}

// [SECTION] Lifecycle

void MainAdsManagerController::onStart() {
  ads::guarded([&] {
    instance = engine::Ref<MainAdsManagerController>(this);
    // The root is kept, so the whole hierarchy this object belongs to survives a scene change with
    // it.
    engine::keepAcrossScenes(&gameObject().transform().root().gameObject());
  });
}

void MainAdsManagerController::onDestroy() {
  // A newer controller may have taken over instance; its reference must survive the end of this
  // one.
  if (instance.get() == this) instance.reset();
}

void MainAdsManagerController::resetClassState() {
  instance.reset();
  videocomplete.clear();
  stats = MediationStats{};
}

// [SECTION] Walks

std::string MainAdsManagerController::get_NetworkName(int list, int position) const {
  for (const AdOrderData& d : ReaderXMLController::adorderhandler.instance.ad_list)
    if (d.AdOrder == list && d.AdNumber == position) return d.AdOrderName;
  return "null";
}

template <class Try>
void MainAdsManagerController::walk(int list, Try&& tryCode) {
  // The entries of the list by position, found in one pass over the table: the first entry
  // at each position wins, as a look-up per position would find it, without its cost for
  // long lists. The walk ends at the first position that has none ("null").
  std::vector<const std::string*> byPosition;
  for (const AdOrderData& d : ReaderXMLController::adorderhandler.instance.ad_list) {
    if (d.AdOrder != list || d.AdNumber < 0) continue;
    const auto at = static_cast<std::size_t>(d.AdNumber);
    // Positions may come in any order; gaps stay null and end the walk like the end of the list.
    if (at >= byPosition.size()) byPosition.resize(at + 1, nullptr);
    // Points into ad_list, so the table must not change until the walk is over.
    if (!byPosition[at]) byPosition[at] = &d.AdOrderName;
  }
  // One line per walk says what each entry did (long lists are cut short in the line only).
  std::string trail = "Mediation: order list " + std::to_string(list) + ":";
  std::size_t told = 0;
  tempadorder_name.clear();
  stats.lastServed = "none";
  for (std::size_t position = 0;; ++position) {
    // An entry whose text is literally "null" ends the walk as well, while an empty entry is
    // tried, fails and is passed over.
    tempadorder_name = position < byPosition.size() && byPosition[position] ? *byPosition[position] : "null";
    if (tempadorder_name == "null") break;
    const bool served = tryCode(tempadorder_name);
    // Counts each try but names the first 12: with 15 tries the line ends in "... (15 tried).".
    if (told++ < 12) trail += " \"" + tempadorder_name + (served ? "\" shown" : "\" not ready") + ",";
    if (served) {
      stats.lastServed = tempadorder_name;
      break;
    }
  }
  if (told > 12) trail += " ... (" + std::to_string(told) + " tried),";
  if (told == 0) trail += " empty,";
  trail.back() = '.';
  engine::log(trail);
}

void MainAdsManagerController::show_AD_Inster_NOW(int list) {
  ads::guarded([&] {
    if (AdIDs::Ads_Off) return;
    ++stats.walks;
    bool served = false;
    walk(list, [&](const std::string& code) { return served = show_AD_NetworkInster(code); });
    if (!served) totalAddnetwork_traverse();
  });
}

void MainAdsManagerController::show_AD_Video() {
  ads::guarded([&] {
    if (AdIDs::Ads_Off) return;
    ++stats.videoWalks;
    walk(3, [&](const std::string& code) { return show_AD_NetworkVideo(code); });
  });
}

// An unknown code counts as not ready, so the walk goes on to the next entry.
bool MainAdsManagerController::show_AD_NetworkInster(const std::string& code) {
  if (code == "admob") return show_Admob_Inster();
  if (code == "fb") return show_FB_Inster();
  if (code == "unityad") return show_Unity_Inster();
  if (code == "myinster") return show_My_Inster();
  if (code == "applovin") return show_Applovin_Inster();
  if (code == "irns") return show_IrnS_Inster();
  if (code == "adbrwinster") return show_Admob_RewardInster();
  return false;
}

bool MainAdsManagerController::show_AD_NetworkVideo(const std::string& code) {
  if (code == "admob") return show_Admob_Video();
  if (code == "fb") return show_FB_Video();
  if (code == "unityad") return show_Unity_Video();
  if (code == "applovin") return show_Applovin_Video();
  if (code == "irns") return show_Irns_Video();
  if (code == "adbrwinster") return show_Admob_RewardInster();
  return false;
}

// [SECTION] Tries

bool MainAdsManagerController::show_Admob_Inster() {
  Adscaller& a = caller();
  if (a.checkisinterstitial) {
    a.show_AdmobInsterstitial();
    return true;
  }
  // Nothing was ready: an ad is requested for a later walk, and this walk moves on to the next
  // network without waiting.
  a.RequestInterstitial();
  return false;
}

bool MainAdsManagerController::show_Admob_Video() {
  Adscaller& a = caller();
  if (a.checkisvideo) {
    a.show_AdmobVideo();
    return true;
  }
  a.RequestVideo();
  return false;
}

bool MainAdsManagerController::show_Admob_RewardInster() {
  Adscaller& a = caller();
  if (a.checkisRewardinterstitial) {
    a.ShowRewardedInterstitialAd();
    return true;
  }
  a.Request_RewardedInterstitial();
  return false;
}

bool MainAdsManagerController::show_FB_Inster() {
  FBEventHandler& f = fb();
  if (f.is_Available_Interest) {
    f.ShowInterstitial();
    return true;
  }
  f.LoadInterstitial();
  return false;
}

bool MainAdsManagerController::show_FB_Video() {
  FBEventHandler& f = fb();
  if (f.is_Available_RewardVideo) {
    f.ShowRewardedVideo();
    return true;
  }
  f.LoadRewardedVideo();
  return false;
}

bool MainAdsManagerController::show_Unity_Inster() {
  UnityAdsEventHandler& u = unity();
  // Unlike the tries above, this one asks for no load when nothing is available.
  if (!u.is_interestitialAD_Available()) return false;
  u.show_Interst_Ad();
  return true;
}

bool MainAdsManagerController::show_Unity_Video() {
  UnityAdsEventHandler& u = unity();
  if (!u.is_VideoAD_Available()) return false;
  u.show_RewardVideo_Ad();
  return true;
}

bool MainAdsManagerController::show_My_Inster() {
  // Needs a completed configuration run and at least one of the two picture flags; without them no
  // scene is loaded over the game.
  if (!AdIDs::is_ParsingDone || !(AdIDs::fullinters_iterate || AdIDs::fullinters_firstload)) return false;
  // Comes after the checks, so the banner stays up when there is no promotion to show. If the ad
  // caller is absent this throws before anything is counted or loaded.
  caller().hide_smartbanner();
  ++stats.promotions;
  engine::Scenes().loadAdditive("FullScrenInstertitial");
  return true;
}

void MainAdsManagerController::totalAddnetwork_traverse() {
  ads::guarded([&] { show_My_Inster(); });
}

// The list number is ignored: the promotion does not depend on the placement.
void MainAdsManagerController::last_insterAd(int) { totalAddnetwork_traverse(); }

// [SECTION] Rewards

void MainAdsManagerController::give_Reward() {
  engine::log("Manager Controller Give Reward.");
  ++stats.rewards;
  if (!videocomplete.empty()) videocomplete.raise();
}

// [SECTION] Performance rules

int MainAdsManagerController::get_FPSValue(int index) {
  tempadorder_name = "18";
  try {
    tempadorder_name = get_NetworkName(5, index);
    // An absent entry arrives as "null", which parseDecimal rejects, so absent and malformed
    // limits share the catch: with "12,22,27", index 1 gives 22 and index 3 gives 18.
    return parseDecimal(tempadorder_name);
  } catch (const std::exception& ex) {
    engine::log(std::string("ex-") + ex.what());
    return 18;
  }
}

void MainAdsManagerController::Check_AD_performance(int band) {
  ads::guarded([&] {
    if (AdIDs::Ads_Off) return;
    tempadorder_name.clear();
    tempadorder_name = get_NetworkName(4, band);
    // Refers to the member itself, so nothing in the branches may rewrite tempadorder_name before
    // the comparisons end.
    const std::string& rule = tempadorder_name;
    engine::log("Performance rule \"" + rule + "\" for frame-rate band " + std::to_string(band));
    // A band without an entry yields "null", matches no branch and leaves the switches as they
    // were.
    if (rule == "all") {
      // The banner goes while its own switch still lets it.
      caller().hide_admob_smartbanner();
      // Set before the banner handler is looked up: if that throws, advertising is already off.
      AdIDs::Ads_Off = true;
      need(FB_BannerEventHandler::instance, "the \"fb\" banner handler").ondestroy_Banner();
    } else if (rule == "ap" || rule == "ab") {
      // The switches come first, so they hold even when a handler is absent and the rest of the
      // branch is skipped.
      AdIDs::Check_AB = false;
      AdIDs::Check_FB = true;
      caller().hide_admob_smartbanner();
    } else if (rule == "fp") {
      AdIDs::Check_AB = false;
      AdIDs::Check_FB = false;
      caller().hide_admob_smartbanner();
      need(FB_BannerEventHandler::instance, "the \"fb\" banner handler").ondestroy_Banner();
    } else if (rule == "fb") {
      AdIDs::Check_AB = true;
      AdIDs::Check_FB = false;
      need(FB_BannerEventHandler::instance, "the \"fb\" banner handler").ondestroy_Banner();
    } else if (rule == "ir" || rule == "no") {
      AdIDs::Check_AB = true;
      AdIDs::Check_FB = true;
    }
  });
}

// [SECTION] Name table and dump

const engine::MethodTable& MainAdsManagerController::methods() const {
  static const auto table = engine::MethodTable::of<MainAdsManagerController>("MainAdsManagerController", [](auto& t) {
    t.call("show_AD_Video", &MainAdsManagerController::show_AD_Video);
    t.call("totalAddnetwork_traverse", &MainAdsManagerController::totalAddnetwork_traverse);
    t.call("give_Reward", &MainAdsManagerController::give_Reward);
  });
  return table;
}

void MainAdsManagerController::describe(nlohmann::json& out) const {
  out["tempadorder_name"] = tempadorder_name;
  out["walks"] = stats.walks;
  out["rewards"] = stats.rewards;
  out["lastServed"] = stats.lastServed;
}
