#pragma once
// The cross-promotion loader: created once per run by the configuration reader, it lives
// across scenes and fills the image cache in the data directory, one image at a time, for
// the icon list and the full-screen list side by side. Entries already cached pass at once;
// a failed download stops that list's chain for the rest of the run. It removes itself when
// the icon chain reaches the end of its list.

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

class AdIcon_Loader : public engine::Component {
 public:
  std::string icon_linkKey;
  std::string fullinters_linkKey;
  std::string temp_iconlink;
  std::string temp_fullinterslink;
  /// Index in AdIDs::Iconlist of the next icon to cache.
  int iterateicon = 0;
  /// Index in AdIDs::FullInst_list of the next full-screen picture to cache.
  int iteratefullinters = 0;

  void onStart() override;

  /// The package id of a link (see promotion::packageOf).
  static std::optional<std::string> Get_package(std::string_view link, std::string_view separator);
  /// The download address of a link (see promotion::downloadAddress).
  static std::optional<std::string> Get_link(std::string_view link);

  /// Caches the next icon, or finishes the icon chain and removes the loader.
  void save_Adicon();
  /// Caches the next full-screen picture, or marks that list done.
  void save_FullInterstAd();
  engine::Routine Load_Save_IconRoutine();
  engine::Routine Load_Save_FullintersRoutine();
  /// Stops every routine of the loader and removes its object.
  void destroythis();

  const engine::MethodTable& methods() const override;
  std::string typeName() const override { return "AdIcon_Loader"; }

 private:
  struct Chain;
  static const Chain& iconChain();
  static const Chain& fullScreenChain();
  engine::Routine cacheRoutine(const Chain& chain);
};
