#include "game/ads/DumpAdIDs.h"

#include <algorithm>
#include <sstream>
#include <vector>

#include "game/ads/AdIDs.h"
#include "game/ads/ReaderXMLController.h"

namespace {

std::string joined(const std::vector<std::string>& items) {
  std::string out;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i) out += ',';
    out += items[i];
  }
  return out;
}

// Entries of one order list, by position, as the table holds them.
std::string orderList(int list) {
  std::vector<const AdOrderData*> entries;
  for (const AdOrderData& d : ReaderXMLController::adorderhandler.instance.ad_list)
    if (d.AdOrder == list) entries.push_back(&d);
  std::stable_sort(entries.begin(), entries.end(),
                   [](const AdOrderData* a, const AdOrderData* b) { return a->AdNumber < b->AdNumber; });
  std::vector<std::string> names;
  for (const AdOrderData* d : entries) names.push_back(d->AdOrderName);
  return joined(names);
}

const char* yesNo(bool b) { return b ? "true" : "false"; }

}  // namespace

std::string dumpAdIDs() {
  std::ostringstream out;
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
  for (const auto& [name, value] : texts) out << "AdIDs." << name << '=' << *value << '\n';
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
  for (const auto& [name, value] : flags) out << "AdIDs." << name << '=' << yesNo(value) << '\n';
  out << "AdIDs.Iconlist=" << joined(AdIDs::Iconlist) << '\n';
  out << "AdIDs.FullInst_list=" << joined(AdIDs::FullInst_list) << '\n';
  for (int list = 0; list < 6; ++list) out << "order" << list << '=' << orderList(list) << '\n';

  // The reader's own values outlive it in its class-wide record.
  const ReaderXMLController* reader = ReaderXMLController::instance.get();
  const bool checkAdmob = reader ? reader->checkAdmob : ReaderXMLController::record.checkAdmob;
  out << "checkAdmob=" << yesNo(checkAdmob) << '\n';
  out << "reader=" << (reader ? "present" : "gone") << '\n';
  out << "adscaller_created=" << yesNo(ReaderXMLController::record.adsCallersCreated > 0) << '\n';
  out << "adscaller_count=" << ReaderXMLController::record.adsCallersCreated << '\n';
  out << "adiconloader_created=" << yesNo(ReaderXMLController::record.adIconLoadersCreated > 0) << '\n';
  return out.str();
}
