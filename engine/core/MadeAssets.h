#pragma once
// Assets made by code (synthesised clips, procedural textures, meshes) are made once per run
// and shared: the first request for a key runs its maker, every later request gets the same
// asset, whichever scene or engine asks. Shared assets are read-only by agreement; a caller
// that wants to change one copies it first.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>

namespace engine {

class MadeAssets {
 public:
  /// The asset of type T made under `key`, made now by `make()` (returning std::shared_ptr<T>) if this is the first request.
  template <class T, class Make>
  static std::shared_ptr<T> get(std::string_view key, Make&& make) {
    std::shared_ptr<void>& slot = find(typeid(T), key);
    if (!slot) {
      slot = std::static_pointer_cast<void>(std::shared_ptr<T>(make()));
      ++made_;
    }
    return std::static_pointer_cast<T>(slot);
  }
  /// How many assets have been made so far in this run.
  static std::size_t madeCount() { return made_; }
  /// How many are held.
  static std::size_t size();

 private:
  static std::shared_ptr<void>& find(std::type_index type, std::string_view key);
  static inline std::size_t made_ = 0;
};

/// A key part for a number, exact (the bits of a float), so that nearby values never share an asset.
std::string assetKey(float v);

}  // namespace engine
