#pragma once

#include <cstdint>
#include <string>

#include "game/ads/AdOrderList.h"

/// Owns the network order table.
class AdOrderHandler {
 public:
  AdOrderList instance;

  /// Appends one entry (list number, text, position) to the table.
  void add_data(std::int32_t order, std::string name, std::int32_t number);
};
