/*
 * Forwards each entry unchanged to the list that stores it.
 */
#include "game/ads/AdOrderHandler.h"

void AdOrderHandler::add_data(std::int32_t order, std::string name, std::int32_t number) {
  instance.add_Addata(order, std::move(name), number);
}
