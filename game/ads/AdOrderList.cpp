/*
 * Keeps insertion order; duplicates and repeated positions are accepted as given.
 */
#include "game/ads/AdOrderList.h"

void AdOrderList::add_Addata(std::int32_t order, std::string name, std::int32_t number) {
  ad_list.push_back(AdOrderData{order, std::move(name), number});
}
