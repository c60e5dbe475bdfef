/*
 * Turns the current advertising state into plain text, for reading or comparing. A small line
 * writer collects the output while one function goes through the configuration fields, the order
 * lists, the reader's values, the network adapters and lastly the mediation and frame-rate
 * records. It only reads: no ad is requested and no flag changes. Configuration, records and
 * counters are class-wide and can be printed at any time, while adapter values need a live
 * instance, so the set of lines depends on which adapters exist.
 */
#include "game/ads/DumpAdIDs.h"

#include <algorithm>
#include <sstream>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/ads/AdIDs.h"
#include "game/ads/Adscaller.h"
#include "game/ads/FBEventHandler.h"
#include "game/ads/FB_BannerEventHandler.h"
#include "game/ads/GM_FPS_Decider.h"
#include "game/ads/MainAdsManagerController.h"
#include "game/ads/ReaderXMLController.h"
#include "sdk/unityads/UnityAds.h"

namespace {

// Entries of one order list, by position, as the table holds them.
std::vector<std::string> orderList(int list) {
  // Pointers into ad_list spare a copy of each entry. They hold only while that list is left
  // unchanged, which is the case until the names are copied out below.
  std::vector<const AdOrderData*> entries;
  for (const AdOrderData& d : ReaderXMLController::adorderhandler.instance.ad_list)
    if (d.AdOrder == list) entries.push_back(&d);
  // Sorting by AdNumber makes the result independent of the table's own order. The stable sort
  // keeps entries with equal numbers in table order: a, b, c numbered 2, 1, 2 come out as b, a, c.
  std::stable_sort(entries.begin(), entries.end(),
                   [](const AdOrderData* a, const AdOrderData* b) { return a->AdNumber < b->AdNumber; });
  std::vector<std::string> names;
  for (const AdOrderData* d : entries) names.push_back(d->AdOrderName);
  return names;
}

// Collects the output, one line per call. Text and lists go through JSON while flags and numbers
// are written bare, so the text "true" keeps its quotes and can't be mistaken for a flag.
class Lines {
 public:
  // The JSON form escapes line breaks and quotes, so a value can't spill onto a second line. With
  // its default settings dump() throws on text that is not valid UTF-8, and that exception would
  // leave dumpAdIDs.
  void text(const std::string& name, const std::string& value) { out_ << name << '=' << nlohmann::json(value).dump() << '\n'; }
  void list(const std::string& name, const std::vector<std::string>& value) {
    out_ << name << '=' << nlohmann::json(value).dump() << '\n';
  }
  void flag(const std::string& name, bool value) { out_ << name << '=' << (value ? "true" : "false") << '\n'; }
  void number(const std::string& name, long long value) { out_ << name << '=' << value << '\n'; }
  std::string str() const { return out_.str(); }

 private:
  std::ostringstream out_;
};

}  // namespace

std::string dumpAdIDs() {
  Lines out;
  // Each name is paired by hand with the address of its field, so the strings are read in place
  // and not copied. A new or renamed AdIDs field has to be entered here as well, or the dump won't
  // follow it.
  const std::pair<const char*, const std::string*> texts[] = {
      {"Admobbanner", &AdIDs::Admobbanner},   {"Admobbanner2", &AdIDs::Admobbanner2},
      {"Admobbanner3", &AdIDs::Admobbanner3}, {"AdmobRec", &AdIDs::AdmobRec},
      {"AdmobRec2", &AdIDs::AdmobRec2},       {"AdmobRec3", &AdIDs::AdmobRec3},
      {"AdmobInter", &AdIDs::AdmobInter},     {"AdmobInter2", &AdIDs::AdmobInter2},
      {"AdmobInter3", &AdIDs::AdmobInter3},   {"AdmobInterReward", &AdIDs::AdmobInterReward},
      {"AdmobInterReward2", &AdIDs::AdmobInterReward2}, {"AdmobInterReward3", &AdIDs::AdmobInterReward3},
      {"AdmobVideo", &AdIDs::AdmobVideo},     {"UnityId", &AdIDs::UnityId},
      {"ApplovinKey", &AdIDs::ApplovinKey},   {"IronSKey", &AdIDs::IronSKey},
      {"FB_VideoId", &AdIDs::FB_VideoId},     {"FB_BannerId", &AdIDs::FB_BannerId},
      {"FB_2BannerId", &AdIDs::FB_2BannerId}, {"FB_3BannerId", &AdIDs::FB_3BannerId},
      {"FB_BannerRecId", &AdIDs::FB_BannerRecId}, {"FB_2BannerRecId", &AdIDs::FB_2BannerRecId},
      {"FB_3BannerRecId", &AdIDs::FB_3BannerRecId}, {"FB_InterId", &AdIDs::FB_InterId},
      {"FB_2InterId", &AdIDs::FB_2InterId},   {"FB_3InterId", &AdIDs::FB_3InterId},
      {"Account_Name", &AdIDs::Account_Name}, {"icon_linkKey", &AdIDs::icon_linkKey},
      {"fullinters_linkKey", &AdIDs::fullinters_linkKey},
  };
  for (const auto& [name, value] : texts) out.text(std::string("AdIDs.") + name, *value);
  // Unlike the texts above, the flags are copied when this table is built. That is enough because
  // they are printed straight away.
  const std::pair<const char*, bool> flags[] = {
      {"checkAdIcon", AdIDs::checkAdIcon},
      {"checkFull_Exit", AdIDs::checkFull_Exit},
      {"checkFull_Pause", AdIDs::checkFull_Pause},
      {"checkFull_LevelMain", AdIDs::checkFull_LevelMain},
      {"checkFull_SuccessFail", AdIDs::checkFull_SuccessFail},
      {"icon_firstload", AdIDs::icon_firstload},
      {"fullinters_firstload", AdIDs::fullinters_firstload},
      {"icon_iterate", AdIDs::icon_iterate},
      {"fullinters_iterate", AdIDs::fullinters_iterate},
      {"is_ParsingDone", AdIDs::is_ParsingDone},
      {"Ads_Off", AdIDs::Ads_Off},
      {"Check_AB", AdIDs::Check_AB},
      {"Check_FB", AdIDs::Check_FB},
      {"Check_Firebase", AdIDs::Check_Firebase},
  };
  for (const auto& [name, value] : flags) out.flag(std::string("AdIDs.") + name, value);
  out.list("AdIDs.Iconlist", AdIDs::Iconlist);
  out.list("AdIDs.FullInst_list", AdIDs::FullInst_list);
  // Lists 0 to 5 each get a line, even without entries: an empty list 3 prints as order3=[].
  // Entries whose AdOrder lies outside that range don't show up in the dump.
  for (int list = 0; list < 6; ++list) out.list("order" + std::to_string(list), orderList(list));

  // [SECTION] The reader: its own values outlive it in its class-wide record.
  const ReaderXMLController* reader = ReaderXMLController::instance.get();
  const auto& record = ReaderXMLController::record;
  // A live reader's own values win; the record answers only when there is no reader. The same
  // choice is made for the two texts below.
  out.flag("checkAdmob", reader ? reader->checkAdmob : record.checkAdmob);
  out.text("Account_UR", reader ? reader->Account_UR : record.Account_UR);
  out.text("Game_UR", reader ? reader->Game_UR : record.Game_UR);
  // This also prints "gone" when no reader has been created yet, since both cases show as an empty
  // instance.
  out.text("reader", reader ? "present" : "gone");
  // The flag is derived from the count on the next line: a count of 0 gives false, and 1 or 2 both
  // give true.
  out.flag("adscaller_created", record.adsCallersCreated > 0);
  out.number("adscaller_count", record.adsCallersCreated);
  out.flag("adiconloader_created", record.adIconLoadersCreated > 0);

  // [SECTION] The adapters' ready flags (absent adapters print "absent")
  if (const Adscaller* a = Adscaller::instance.get()) {
    out.text("adscaller", "present");
    // The names are spelled out beside the values, so a flag added to Adscaller appears only once
    // it is listed here. The pointer is used only inside this branch, where it is known to be set.
    const std::pair<const char*, bool> caller[] = {
        {"checkisbanner", a->checkisbanner}, {"checkisrectangle", a->checkisrectangle},
        {"checkisinterstitial", a->checkisinterstitial}, {"checkisRewardinterstitial", a->checkisRewardinterstitial},
        {"checkisvideo", a->checkisvideo}, {"checkingbanad", a->checkingbanad}, {"checkingrecad", a->checkingrecad},
        {"firstIDcheckban", a->firstIDcheckban}, {"secondIDcheckban", a->secondIDcheckban},
        {"firstIDcheckbanrec", a->firstIDcheckbanrec}, {"secondIDcheckbanrec", a->secondIDcheckbanrec},
        {"firstIDcheckinst", a->firstIDcheckinst}, {"secondIDcheckinst", a->secondIDcheckinst},
        {"firstIDcheck_rewardinst", a->firstIDcheck_rewardinst}, {"secondIDcheck_rewardinst", a->secondIDcheck_rewardinst},
    };
    for (const auto& [name, value] : caller) out.flag(std::string("Adscaller.") + name, value);
    out.number("Adscaller.pausecount", a->pausecount);
  } else {
    // In this case the "Adscaller." lines are left out altogether, so their lack doesn't mean the
    // flags were false.
    out.text("adscaller", "absent");
  }
  // These four lines are printed only while the handler exists; without it nothing takes their
  // place. The banner handler below is treated the same way.
  if (const FBEventHandler* f = FBEventHandler::instance.get()) {
    out.flag("FBEventHandler.is_Available_Interest", f->is_Available_Interest);
    out.flag("FBEventHandler.is_Available_RewardVideo", f->is_Available_RewardVideo);
    out.flag("FBEventHandler.firstIDcheck", f->firstIDcheck);
    out.flag("FBEventHandler.secondIDcheck", f->secondIDcheck);
  }
  if (const FB_BannerEventHandler* b = FB_BannerEventHandler::instance.get()) {
    out.flag("FB_BannerEventHandler.is_baner_on", b->is_baner_on);
    out.flag("FB_BannerEventHandler.checking", b->checking);
    out.flag("FB_BannerEventHandler.firstIDcheck", b->firstIDcheck);
    out.flag("FB_BannerEventHandler.secondIDcheck", b->secondIDcheck);
  }
  // Asked of the SDK directly, so this line needs no adapter and is always written.
  out.flag("unityad.initialized", sdk::unityads::isInitialized());

  // [SECTION] Mediation and the frame-rate decider
  const MediationStats& m = MainAdsManagerController::stats;
  out.text("mediation", MainAdsManagerController::instance ? "present" : "absent");
  // The name belongs to the controller instance, so its line depends on one existing. The counters
  // below come from the class-wide stats and are printed either way.
  if (const auto* c = MainAdsManagerController::instance.get()) out.text("mediation.tempadorder_name", c->tempadorder_name);
  out.number("mediation.walks", m.walks);
  out.number("mediation.video_walks", m.videoWalks);
  out.number("mediation.rewards", m.rewards);
  out.number("mediation.promotions", m.promotions);
  out.text("mediation.last_served", m.lastServed);
  out.number("mediation.reward_subscribers", static_cast<long long>(MainAdsManagerController::videocomplete.size()));
  // The decider's record is class-wide too, so no decider instance is needed to read it.
  const FpsDeciderRecord& fps = GM_FPS_Decider::record;
  out.number("fps.measured", fps.measured);
  out.number("fps.GM_FPS_D", fps.stored);
  out.number("fps.band", fps.band);
  out.text("fps.event", fps.event);
  return out.str();
}
