/*
 * Returns the shared advertising record to its state at process start. The values repeat the
 * initialisers in the class, so a field added there needs its place here too, or it would carry
 * over into the next run.
 */
#include "game/ads/AdIDs.h"

void AdIDs::reset() {
  for (std::string* s : {&Admobbanner, &Admobbanner2, &Admobbanner3, &AdmobRec, &AdmobRec2, &AdmobRec3,
                         &AdmobInter, &AdmobInter2, &AdmobInter3, &AdmobInterReward, &AdmobInterReward2,
                         &AdmobInterReward3, &AdmobVideo, &UnityId, &ApplovinKey, &IronSKey, &FB_VideoId,
                         &FB_BannerId, &FB_2BannerId, &FB_3BannerId, &FB_BannerRecId, &FB_2BannerRecId,
                         &FB_3BannerRecId, &FB_InterId, &FB_2InterId, &FB_3InterId, &Account_Name,
                         &icon_linkKey, &fullinters_linkKey}) {
    s->clear();
  }
  Iconlist.clear();
  FullInst_list.clear();
  for (bool* b : {&checkAdIcon, &icon_firstload, &fullinters_firstload, &icon_iterate, &fullinters_iterate,
                  &checkFull_Exit, &checkFull_Pause, &checkFull_LevelMain, &checkFull_SuccessFail,
                  &is_ParsingDone, &Ads_Off, &Check_Firebase}) {
    *b = false;
  }
  // These two start as true, so they stay out of the loop.
  Check_AB = true;
  Check_FB = true;
}
