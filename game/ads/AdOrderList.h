#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/ads/AdOrderData.h"

/// The network order table as one flat list of entries, in insertion order.
class AdOrderList {
 public:
  std::vector<AdOrderData> ad_list;

  /// Appends one entry with these three values.
  void add_Addata(std::int32_t order, std::string name, std::int32_t number);
};
