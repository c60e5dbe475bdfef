#pragma once
// The advertising configuration reader. Created once per run by the main-menu hook; reads
// the local document (read-only assets, "Data.xml"), then the account and the game
// document fetched from the locations the previous ones name, each deciphered with the
// build's pass phrase and applied over the previous one into AdIDs and the network order
// table. After the last document it creates the ad caller and the cross-promotion loader
// and removes itself; on the phone platform it also shows one "fb" interstitial at start-up.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Template.h"
#include "engine/platform/Xml.h"
#include "game/ads/AdOrderHandler.h"

namespace sdk::fb {
class Interstitial;
}

/// Stage of the reader: which document it is reading.
enum class XMLType { local = 0, Acount = 1, Global = 2 };

/// What the reader leaves behind once removed, for diagnostics (the `dump adids` command).
struct ReaderXMLRecord {
  bool checkAdmob = false;
  std::string Account_UR, Game_UR;
  int adsCallersCreated = 0;
  int adIconLoadersCreated = 0;
  XMLType lastStage = XMLType::local;
};

class ReaderXMLController : public engine::Component {
 public:
  using XMLType = ::XMLType;
  using Record = ReaderXMLRecord;

  ReaderXMLController();
  ~ReaderXMLController() override;

  // [SECTION] Class-wide
  /// The reader, set when it wakes; empty once it is gone.
  static inline engine::Ref<ReaderXMLController> instance;
  /// The network order table, for the whole run (read by the mediation).
  static inline AdOrderHandler adorderhandler;
  static inline Record record;
  /// Forgets the class-wide state: instance, order table and record (a fresh run, for tests).
  static void resetClassState();

  // [SECTION] Fields set in the scene
  engine::TemplateRef AdsCaller;
  engine::TemplateRef AdIcon_Loader;

  // [SECTION] State
  std::string xmlpath;
  std::string encryption_password;  // the build's pass phrase; never logged
  XMLType type_xml = XMLType::local;
  engine::XmlElement xmlObj;
  bool is_Available_adscallerobj = false;
  bool checkAdmob = false;
  std::string Account_UR, Game_UR;
  std::string Fullscreen_AdA, Fullscreen_AdB, Fullscreen_AdC, Fullscreen_AdD, Fullscreen_AdE, Fullscreen_AdF;
  std::string ICON_AdA, ICON_AdB, ICON_AdC, ICON_AdD, ICON_AdE, ICON_AdF, ICON_AdG, ICON_AdH, ICON_AdI, ICON_AdJ;
  std::shared_ptr<sdk::fb::Interstitial> interstitialAd;
  bool firstIDcheck = false, secondIDcheck = false;

  // [SECTION] Callbacks
  void onWake() override;
  void onStart() override;
  void onDestroy() override;

  // [SECTION] Operations
  /// Reads the file at `location`, deciphers it and applies it; throws when it cannot be read.
  void get_localXmlPath(const std::string& location);
  /// The fetch routine for one document; the caller starts it.
  engine::Routine get_onlineXmlPath(std::string location);
  /// Parses deciphered text and applies it; throws when it is not a readable XML document.
  void Parsing_Xml(const std::string& text);
  /// Applies every ADDIDs element of xmlObj for the current stage, then parsing_done.
  void getAdValues();
  /// Replaces order list `list` (0..5) by the comma-separated entries of `text`.
  void add_adorderHandler(int list, std::string_view text);
  /// Rebuilds AdIDs.Iconlist and AdIDs.FullInst_list from the links of apps not installed.
  void add_icon_inList();
  /// The package id in a link's last path segment, up to the last `separator`; nullopt when
  /// the link lacks "/" or the separator, or its last segment lacks the separator.
  static std::optional<std::string> Get_package(std::string_view link, std::string_view separator);
  /// True when the application with this package id is installed (phone platform only).
  bool isapppresent(std::string_view package) const;
  /// Moves to the next stage after a document, or finishes.
  void parsing_done();
  /// Creates one ad caller from the AdsCaller template (leaves is_Available_adscallerobj alone).
  void start_adscallerobj();
  /// The start-up "fb" interstitial (a delayed call by name).
  void show_startappadd();
  void load_fbadfirst();
  /// The "fb" interstitial placement id for the current fallback step.
  std::string get_fbid() const;

  const engine::MethodTable& methods() const override;
  std::string typeName() const override { return "ReaderXMLController"; }
  void describe(nlohmann::json& out) const override;

 private:
  void applyElement(const engine::XmlElement& e);
  void createAdsCaller();
  void removeReader();

  engine::XmlDocument document_;  // owns what xmlObj points into
};
