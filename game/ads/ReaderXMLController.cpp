/*
 * Reads the advertising configuration from up to three encrypted XML documents in turn and then
 * hands over to the ad caller. The stage in type_xml drives it: onStart reads the local document,
 * and Parsing_Xml applies the elements and ends in parsing_done, which moves on to stage Acount,
 * then Global, and fetches the next address. Values land in the static fields of AdIDs and in the
 * shared adorderhandler, so a later document can overwrite an earlier one. The address of a
 * document must have been applied before its stage begins. After the hand-over the reader destroys
 * its own object.
 */
#include "game/ads/ReaderXMLController.h"

#include <filesystem>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/DeviceProfile.h"
#include "engine/platform/Paths.h"
#include "engine/platform/WebClient.h"
#include "game/ads/AdBuildSettings.h"
#include "game/ads/AdIDs.h"
#include "game/ads/AdsCommon.h"
#include "game/ads/PromotionLinks.h"
#include "game/ads/StringCipher.h"
#include "sdk/fb/FbAds.h"

namespace {

// [SECTION] Attribute rules

// Flag rule: true when the value holds a "t" or "T" anywhere (true, T, TRUE; not 1 or yes).
bool flagValue(std::string_view v) { return v.find_first_of("tT") != std::string_view::npos; }

// An absent attribute leaves the flag as the previous document set it, unlike the text rule below.
void applyFlag(const engine::XmlElement& e, std::string_view name, bool& target) {
  if (const auto v = e.attribute(name)) target = flagValue(*v);
}

// Text rule: the value verbatim, or the built-in default when the attribute is absent, so a
// later document that leaves a key out puts the default back.
void applyText(const engine::XmlElement& e, std::string_view name, std::string& target, std::string_view fallback) {
  const auto v = e.attribute(name);
  target = std::string(v ? *v : fallback);
}

struct OrderAttribute {
  const char* name;
  const char* longDefault;   // stages local and Acount
  const char* shortDefault;  // stage Global
};

// The row index is the list number: rows 0 to 2 are interstitial orders, 3 is the video order, 4
// holds the performance rules and 5 the frame-rate limits. Moving a row would give its text to
// another list.
constexpr OrderAttribute kOrders[6] = {
    {"Inster_StartAdOrder", "admob,unity,applovin,irns,fb,adcolony", "admob,unity,fb,adcolony"},
    {"Inster_GPAdOrder", "fb,unity,admob,applovin,irns,adcolony", "fb,unity,admob,adcolony"},
    {"Inster_ExitAdOrder", "unity,fb,applovin,irns,adcolony", "unity,fb,adcolony"},
    {"Video_AdOrder", "unity,admob,adcolony,applovin,irns", "unity,admob,adcolony,applovin"},
    {"ADPF_AdOrder", "all,all,ap", "all,all,ap"},
    {"FPS_AdOrder", "12,22,27", "12,22,27"},
};

// The id attributes in the order they are applied, with their built-in defaults.
struct IdAttribute {
  const char* name;
  std::string* target;
  // A view, so the default's text must outlive the table that idAttributes returns.
  std::string_view fallback;
};

std::vector<IdAttribute> idAttributes() {
  using S = AdBuildSettings;
  return {
      {"AdmbBan_ID", &AdIDs::Admobbanner, S::admobBanner(1)},
      {"AdmbBan_2ID", &AdIDs::Admobbanner2, S::admobBanner(2)},
      {"AdmbBan_3ID", &AdIDs::Admobbanner3, S::admobBanner(3)},
      {"AdmbRec_ID", &AdIDs::AdmobRec, S::admobRectangle(1)},
      {"AdmbRec_2ID", &AdIDs::AdmobRec2, S::admobRectangle(2)},
      {"AdmbRec_3ID", &AdIDs::AdmobRec3, S::admobRectangle(3)},
      {"AdmbInter_ID", &AdIDs::AdmobInter, S::admobInterstitial(1)},
      {"AdmbInter_2ID", &AdIDs::AdmobInter2, S::admobInterstitial(2)},
      {"AdmbInter_3ID", &AdIDs::AdmobInter3, S::admobInterstitial(3)},
      {"AdmbRewardInter_ID", &AdIDs::AdmobInterReward, S::admobRewardedInterstitial(1)},
      {"AdmbRewardInter_2ID", &AdIDs::AdmobInterReward2, S::admobRewardedInterstitial(2)},
      {"AdmbRewardInter_3ID", &AdIDs::AdmobInterReward3, S::admobRewardedInterstitial(3)},
      {"AdmbVideo_ID", &AdIDs::AdmobVideo, S::admobVideo()},
      {"Unity_ID", &AdIDs::UnityId, S::unityGameId()},
      {"IrnS_ID", &AdIDs::IronSKey, S::irnsKey()},
      {"ApplovinKey_ID", &AdIDs::ApplovinKey, S::applovinKey()},
      {"FbVideo_ID", &AdIDs::FB_VideoId, ""},
      {"FbBaner_ID", &AdIDs::FB_BannerId, ""},
      {"FbBanerN_ID", &AdIDs::FB_2BannerId, ""},
      {"FbBanerN2_ID", &AdIDs::FB_3BannerId, ""},
      {"FbBanerRec_ID", &AdIDs::FB_BannerRecId, ""},
      {"FbBanerRecN_ID", &AdIDs::FB_2BannerRecId, ""},
      {"FbBanerRecN2_ID", &AdIDs::FB_3BannerRecId, ""},
      {"FbInter_ID", &AdIDs::FB_InterId, ""},
      {"FbInterN_ID", &AdIDs::FB_2InterId, ""},
      {"FbInterN2_ID", &AdIDs::FB_3InterId, ""},
  };
}

// Reachable through a carrier data network or a local area network.
bool online() { return engine::DeviceProfile::current().networkReachable; }

// The mark has to go before decryption, because it is not part of the encrypted text.
std::string_view withoutByteOrderMark(std::string_view text) {
  constexpr std::string_view kBom = "\xEF\xBB\xBF";
  if (text.substr(0, kBom.size()) == kBom) text.remove_prefix(kBom.size());
  return text;
}

}  // namespace

ReaderXMLController::ReaderXMLController() : encryption_password(AdBuildSettings::passPhrase()) {}

ReaderXMLController::~ReaderXMLController() = default;

void ReaderXMLController::resetClassState() {
  instance.reset();
  adorderhandler.instance.ad_list.clear();
  record = Record{};
}

// [SECTION] Lifecycle

void ReaderXMLController::onWake() {
  ads::guarded([&] {
    instance = engine::Ref<ReaderXMLController>(this);
    engine::keepAcrossScenes(&gameObject());
    if (ads::onAndroid()) sdk::fb::initialize();
  });
}

void ReaderXMLController::onStart() {
  ads::guarded([&] {
    // Set before any reading: off Android the local document is read and applied within this very
    // call, and parsing_done already looks at the flag and the stage.
    is_Available_adscallerobj = false;
    AdIDs::icon_linkKey = std::string(promotion::kIconKey);
    AdIDs::fullinters_linkKey = std::string(promotion::kFullScreenKey);
    type_xml = XMLType::local;
    record.lastStage = type_xml;
    // Absolute, so that the web client reads it as a file and never as a host name.
    xmlpath = std::filesystem::absolute(engine::Paths::assetsDir()).string() + "/Data.xml";
    if (ads::onAndroid()) {
      // On the phone the assets lie inside the application archive: only the web request
      // facility reads them.
      startRoutine(get_onlineXmlPath(xmlpath));
    } else {
      get_localXmlPath(xmlpath);
    }
  });
}

void ReaderXMLController::onDestroy() {
  record.checkAdmob = checkAdmob;
  record.Account_UR = Account_UR;
  record.Game_UR = Game_UR;
  if (interstitialAd) {
    interstitialAd->dispose();
    interstitialAd.reset();
  }
  if (instance.get() == this) instance.reset();
}

// [SECTION] Reading and fetching

void ReaderXMLController::get_localXmlPath(const std::string& location) {
  std::string text;
  if (!engine::Paths::readFile(location, text)) {
    throw std::runtime_error("Could not find file \"" + location + "\"");
  }
  Parsing_Xml(EncryptStringSample::StringCipher::Decrypt(withoutByteOrderMark(text), encryption_password));
}

// The address is taken by value: the routine is suspended while the download runs, and a reference
// to Account_UR or Game_UR could not be relied on afterwards.
engine::Routine ReaderXMLController::get_onlineXmlPath(std::string location) {
  xmlpath = location;
  if (location.empty()) {
    engine::logWarning("xml path is null");
    co_return;
  }
  // No time-out of our own: the request ends when the transport says so.
  auto request = engine::WebClient::of().get(location);
  co_await request;
  if (request->failed()) {
    engine::logWarning("filenotfound");
    // A failed download ends the chain but not the advertising: the ad caller starts with the
    // values the earlier documents left.
    createAdsCaller();
    removeReader();
    co_return;
  }
  // The text is parsed under its own guard, since the routine has left the guard it was started
  // from.
  ads::guarded([&] { Parsing_Xml(EncryptStringSample::StringCipher::Decrypt(request->text(), encryption_password)); });
}

void ReaderXMLController::Parsing_Xml(const std::string& text) {
  // Emptied first, so that a failed parse leaves no element of the previous document here.
  xmlObj = engine::XmlElement();
  if (!document_.parse(text)) {
    // Undecipherable documents arrive here as the empty text.
    throw std::runtime_error("the ad configuration is not a readable XML document (" + document_.error() + ")");
  }
  xmlObj = document_.root();
  getAdValues();
}

// [SECTION] Applying a document

void ReaderXMLController::getAdValues() {
  // With several elements, each is applied in full, so a text key absent from the last one falls
  // back to its default.
  for (const engine::XmlElement& e : xmlObj.children("ADDIDs")) applyElement(e);
  record.checkAdmob = checkAdmob;
  // Runs once after the last element, since it may switch the stage that applyElement depends on.
  parsing_done();
}

void ReaderXMLController::applyElement(const engine::XmlElement& e) {
  // The account document carries only order lists and promotion links.
  if (type_xml != XMLType::Acount) {
    if (const auto v = e.attribute("CheckAdmb")) {
      // The local document turns the flag off whatever its value says; a document without the
      // attribute leaves it unchanged.
      if (type_xml == XMLType::local) checkAdmob = false;
      else checkAdmob = flagValue(*v);
    }
    applyFlag(e, "CheckFull_Exit", AdIDs::checkFull_Exit);
    applyFlag(e, "CheckFull_Pause", AdIDs::checkFull_Pause);
    applyFlag(e, "CheckFull_LevelMain", AdIDs::checkFull_LevelMain);
    applyFlag(e, "CheckFull_SFail", AdIDs::checkFull_SuccessFail);
    for (const IdAttribute& id : idAttributes()) applyText(e, id.name, *id.target, id.fallback);

    // The game document's own orders count only when it switches CheckAdmb on itself.
    if (type_xml == XMLType::Global && checkAdmob) {
      for (int i = 0; i < 6; ++i) {
        const auto v = e.attribute(kOrders[i].name);
        add_adorderHandler(i, v ? *v : std::string_view(kOrders[i].shortDefault));
      }
    }
    // The account document skips this block, so the address of the Global document comes from the
    // local one, as does the address of the account document.
    applyText(e, "GO_UR", Game_UR, "");
    applyText(e, "AO_UR", Account_UR, "");
    applyText(e, "AO_N", AdIDs::Account_Name, "");
  }
  if (type_xml != XMLType::Global) {
    for (int i = 0; i < 6; ++i) {
      const auto v = e.attribute(kOrders[i].name);
      // The account stage replaces what the local document set, even for an order it leaves out:
      // then the long default returns.
      add_adorderHandler(i, v ? *v : std::string_view(kOrders[i].longDefault));
    }
  }

  std::string* const fullscreen[] = {&Fullscreen_AdA, &Fullscreen_AdB, &Fullscreen_AdC,
                                     &Fullscreen_AdD, &Fullscreen_AdE, &Fullscreen_AdF};
  for (int i = 0; i < 6; ++i) applyText(e, std::string("FULAd") + char('A' + i), *fullscreen[i], "");
  std::string* const icons[] = {&ICON_AdA, &ICON_AdB, &ICON_AdC, &ICON_AdD, &ICON_AdE,
                                &ICON_AdF, &ICON_AdG, &ICON_AdH, &ICON_AdI, &ICON_AdJ};
  for (int i = 0; i < 10; ++i) applyText(e, std::string("Pakge") + char('A' + i), *icons[i], "");

  // Evaluated after the link texts above, because add_icon_inList builds its lists from them.
  if (const auto v = e.attribute("CheckAdIcon")) {
    const bool yes = flagValue(*v);
    if (type_xml == XMLType::local) {
      // Whatever the attribute says, icons stay off until a fetched document switches them on.
      AdIDs::checkAdIcon = false;
    } else if (yes) {
      AdIDs::checkAdIcon = true;
      add_icon_inList();
    } else if (type_xml == XMLType::Global && v->find_first_of("nN") != std::string_view::npos) {
      // Needs an "n" without a "t": "no" clears the icons, while "0" changes nothing.
      AdIDs::Iconlist.clear();  // the full-screen list stays as it was
      AdIDs::checkAdIcon = false;
    }
  }
}

void ReaderXMLController::add_adorderHandler(int list, std::string_view text) {
  auto& entries = adorderhandler.instance.ad_list;
  // Old entries of the list go first; otherwise they would win over the new ones at the same
  // position in a walk.
  std::erase_if(entries, [list](const AdOrderData& d) { return d.AdOrder == list; });
  // Split at every comma, blanks kept: two commas in a row give an empty entry.
  std::int32_t position = 0;
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = text.find(',', start);
    // For the last piece comma is npos, and substr cuts the oversized length at the end of the
    // text. "admob,,fb" gives "admob" at 0, an empty entry at 1 and "fb" at 2; an empty text gives
    // one empty entry.
    adorderhandler.add_data(list, std::string(text.substr(start, comma - start)), position++);
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
}

// [SECTION] Promotion lists

void ReaderXMLController::add_icon_inList() {
  AdIDs::Iconlist.clear();
  AdIDs::FullInst_list.clear();
  // Keeps a link that names a package the device does not have yet. An unset link is empty, has no
  // "/" and drops out here.
  auto keep = [this](const std::string& link) {
    const auto package = Get_package(link, ".");
    return package && !isapppresent(*package);
  };
  for (const std::string* link : {&ICON_AdA, &ICON_AdB, &ICON_AdC, &ICON_AdD, &ICON_AdE, &ICON_AdF, &ICON_AdG,
                                  &ICON_AdH, &ICON_AdI, &ICON_AdJ}) {
    if (keep(*link)) AdIDs::Iconlist.push_back(*link);
  }
  for (const std::string* link :
       {&Fullscreen_AdA, &Fullscreen_AdB, &Fullscreen_AdC, &Fullscreen_AdD, &Fullscreen_AdE, &Fullscreen_AdF}) {
    if (keep(*link)) AdIDs::FullInst_list.push_back(*link);
  }
}

std::optional<std::string> ReaderXMLController::Get_package(std::string_view link, std::string_view separator) {
  return promotion::packageOf(link, separator);
}

bool ReaderXMLController::isapppresent(std::string_view package) const {
  // Elsewhere nothing counts as installed, so the filter lets each link through that names a
  // package.
  if (!ads::onAndroid()) return false;
  return engine::DeviceProfile::current().isInstalled(package);
}

// [SECTION] Stages

void ReaderXMLController::parsing_done() {
  ads::guarded([&] {
    const bool reachable = online();
    if (reachable && type_xml == XMLType::local) {
      if (ads::onAndroid()) invoke("show_startappadd", 1.5f);
      // The stage changes before the request starts, because the document that arrives is applied
      // by the rules of the stage then in force.
      type_xml = XMLType::Acount;
      record.lastStage = type_xml;
      engine::log("localcomplete");
      startRoutine(get_onlineXmlPath(Account_UR));
    } else if (reachable && type_xml == XMLType::Acount) {
      type_xml = XMLType::Global;
      record.lastStage = type_xml;
      engine::log("Accountcomplete");
      startRoutine(get_onlineXmlPath(Game_UR));
    } else if (!reachable && type_xml == XMLType::local) {
      // Offline at the first stage, the ad caller is made at once with the local values, and the
      // own full-screen promotion stays unavailable.
      AdIDs::is_ParsingDone = false;
      if (!is_Available_adscallerobj) {
        is_Available_adscallerobj = true;
        createAdsCaller();
      }
      removeReader();
    } else if (reachable && type_xml == XMLType::Global) {
      // Opens the way for the own full-screen promotion, which is refused while this is false.
      AdIDs::is_ParsingDone = true;
      // The start-up screen is gone once the main menu is up: a missing reference, which
      // skips its call and lets the hand-over go on.
      engine::GameObject* player = engine::GameObject::findWithTag("Player");
      if (!player || !player->sendMessage("On_NativeBanRun", {}, engine::SendOptions::DontRequireReceiver))
        engine::logWarning("No start-up screen component on an object tagged \"Player\": On_NativeBanRun skipped");
      if (is_Available_adscallerobj) {
        // An ad caller from an earlier pass is not made twice, and the icon loader is skipped with
        // it.
        removeReader();
        return;
      }
      is_Available_adscallerobj = true;
      createAdsCaller();
      engine::log("globalcomplete");
      // The loader is left out only when advertising is off and no icons are wanted.
      if (AdIDs::checkAdIcon || !AdIDs::Ads_Off) {
        engine::log("adiconloader");
        if (engine::instantiate(AdIcon_Loader)) ++record.adIconLoadersCreated;
      }
      removeReader();
    } else {
      // Offline after the local document: the level-selection hook creates the ad caller later.
      AdIDs::is_ParsingDone = false;
      removeReader();
    }
  });
}

void ReaderXMLController::start_adscallerobj() {
  ads::guarded([&] { createAdsCaller(); });
}

void ReaderXMLController::createAdsCaller() {
  if (engine::instantiate(AdsCaller)) ++record.adsCallersCreated;
}

void ReaderXMLController::removeReader() {
  // Takes the whole object, so onDestroy then disposes of a start-up interstitial still held.
  engine::destroy(&gameObject());
}

// [SECTION] Start-up interstitial of the "fb" network

void ReaderXMLController::show_startappadd() {
  ads::guarded([&] {
    if (ads::onAndroid()) load_fbadfirst();
  });
}

// Each flag marks an id that has failed, and the first id without one is used: with firstIDcheck
// set and secondIDcheck not, that is FB_2InterId.
std::string ReaderXMLController::get_fbid() const {
  if (!firstIDcheck) return AdIDs::FB_InterId;
  if (!secondIDcheck) return AdIDs::FB_2InterId;
  return AdIDs::FB_3InterId;
}

void ReaderXMLController::load_fbadfirst() {
  // A retry replaces the ad, so the failed one is disposed of before its successor is made.
  if (interstitialAd) {
    interstitialAd->dispose();
    interstitialAd.reset();
  }
  auto ad = std::make_shared<sdk::fb::Interstitial>(get_fbid());
  ad->registerWith(gameObject());
  // The callbacks hold a Ref instead of this, since the reader may be destroyed while the ad
  // loads; they do nothing once get returns null.
  const engine::Ref<ReaderXMLController> self(this);
  ad->onLoaded = [self] {
    ads::guarded([&] {
      ReaderXMLController* r = self.get();
      if (!r) return;
      engine::log("Interstitial ad fb loaded.");
      if (r->interstitialAd) r->interstitialAd->show();
    });
  };
  ad->onFailedToLoad = [self](const std::string& error) {
    ads::guarded([&] {
      ReaderXMLController* r = self.get();
      if (!r) return;
      engine::log("Interstitial ad fb failed to load with error: " + error);
      // At most three requests: the first, second and third placement id.
      if (!r->firstIDcheck) {
        // The flag is set before the reload because get_fbid reads it; the other way round the
        // failed id would be requested again.
        r->firstIDcheck = true;
        r->load_fbadfirst();
      } else if (!r->secondIDcheck) {
        r->secondIDcheck = true;
        r->load_fbadfirst();
      } else if (r->interstitialAd) {
        r->interstitialAd->dispose();
        r->interstitialAd.reset();
      }
    });
  };
  ad->onClosed = [self](bool) {
    ads::guarded([&] {
      ReaderXMLController* r = self.get();
      if (!r) return;
      engine::log("Interstitial ad did close.");
      if (r->interstitialAd) {
        r->interstitialAd->dispose();
        r->interstitialAd.reset();
      }
    });
  };
  // Stored before load is called, so a callback that comes at once already finds interstitialAd.
  interstitialAd = ad;
  ad->load();
}

// [SECTION] Name table and dump

const engine::MethodTable& ReaderXMLController::methods() const {
  static const auto table = engine::MethodTable::of<ReaderXMLController>("ReaderXMLController", [](auto& t) {
    // parsing_done schedules this call by name, so the string has to match the one used there.
    t.call("show_startappadd", &ReaderXMLController::show_startappadd);
    t.call("load_fbadfirst", &ReaderXMLController::load_fbadfirst);
    t.call("start_adscallerobj", &ReaderXMLController::start_adscallerobj);
    t.call("parsing_done", &ReaderXMLController::parsing_done);
    t.call("add_icon_inList", &ReaderXMLController::add_icon_inList);
    // Registered as a routine because it suspends at the download.
    t.routine("get_onlineXmlPath", &ReaderXMLController::get_onlineXmlPath);
  });
  return table;
}

void ReaderXMLController::describe(nlohmann::json& out) const {
  out["type_xml"] = static_cast<int>(type_xml);
  out["xmlpath"] = xmlpath;
  out["checkAdmob"] = checkAdmob;
  out["is_Available_adscallerobj"] = is_Available_adscallerobj;
  out["Account_UR"] = Account_UR;
  out["Game_UR"] = Game_UR;
}
