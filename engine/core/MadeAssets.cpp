#include "engine/core/MadeAssets.h"

#include <bit>
#include <cstdint>
#include <map>
#include <utility>

namespace engine {
namespace {

using Key = std::pair<std::type_index, std::string>;

// Lives until the process ends: the assets outlast every engine, and a map that never dies
// has no destruction-order trouble with back ends that still hold GPU copies at exit.
std::map<Key, std::shared_ptr<void>, std::less<>>& table() {
  static auto* t = new std::map<Key, std::shared_ptr<void>, std::less<>>();
  return *t;
}

}  // namespace

std::shared_ptr<void>& MadeAssets::find(std::type_index type, std::string_view key) {
  return table()[Key{type, std::string(key)}];
}

std::size_t MadeAssets::size() { return table().size(); }

std::string assetKey(float v) { return std::to_string(std::bit_cast<std::uint32_t>(v)); }

}  // namespace engine
