#pragma once

#include <cstdint>
#include <string>

/// One entry of the network order table: which list, its text, and its position in the list.
struct AdOrderData {
  std::int32_t AdOrder = 0;   // list number 0..5
  std::string AdOrderName;    // the entry's text, exactly as it stood between commas
  std::int32_t AdNumber = 0;  // position in its list, from 0
};
