#pragma once
// The process-wide advertising record: ad-unit ids per network and slot, switches per
// placement, the cross-promotion lists and a few state flags. Filled by ReaderXMLController
// at start-up; lives for the whole run and is never saved. An id never set reads as empty.

#include <string>
#include <vector>

class AdIDs {
 public:
  // [SECTION] "admob" ad-unit ids, first to third choice
  static inline std::string Admobbanner, Admobbanner2, Admobbanner3;
  static inline std::string AdmobRec, AdmobRec2, AdmobRec3;
  static inline std::string AdmobInter, AdmobInter2, AdmobInter3;
  static inline std::string AdmobInterReward, AdmobInterReward2, AdmobInterReward3;
  static inline std::string AdmobVideo;

  // [SECTION] Other networks
  static inline std::string UnityId;
  static inline std::string ApplovinKey, IronSKey;  // never used to ask for ads
  static inline std::string FB_VideoId;
  static inline std::string FB_BannerId, FB_2BannerId, FB_3BannerId;
  static inline std::string FB_BannerRecId, FB_2BannerRecId, FB_3BannerRecId;
  static inline std::string FB_InterId, FB_2InterId, FB_3InterId;

  // [SECTION] Publisher and cross-promotion
  static inline std::string Account_Name;
  static inline std::string icon_linkKey, fullinters_linkKey;
  static inline bool checkAdIcon = false;
  static inline std::vector<std::string> Iconlist;       // icon links of apps not installed
  static inline std::vector<std::string> FullInst_list;  // full-screen links of apps not installed
  static inline bool icon_firstload = false, fullinters_firstload = false;
  static inline bool icon_iterate = false, fullinters_iterate = false;

  // [SECTION] Switches: true suppresses the interstitial of that placement
  static inline bool checkFull_Exit = false, checkFull_Pause = false;
  static inline bool checkFull_LevelMain = false, checkFull_SuccessFail = false;

  // [SECTION] State
  static inline bool is_ParsingDone = false;  // all three documents applied while online
  static inline bool Ads_Off = false;
  static inline bool Check_AB = true;
  static inline bool Check_FB = true;
  static inline bool Check_Firebase = false;

  /// Puts every field back to its value at process start (a fresh run, as tests need).
  static void reset();
};
