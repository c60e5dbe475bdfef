#include "game/ads/AdIcon_Loader.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/WebClient.h"
#include "game/ads/AdIDs.h"
#include "game/ads/PromotionLinks.h"

/// What tells the icon chain from the full-screen chain: its link, key, counter, flag and
/// the step that continues it.
struct AdIcon_Loader::Chain {
  std::string AdIcon_Loader::*link;
  std::string AdIcon_Loader::*key;
  int AdIcon_Loader::*counter;
  bool* firstLoaded;
  void (AdIcon_Loader::*next)();
};

void AdIcon_Loader::onStart() {
  engine::keepAcrossScenes(&gameObject());
  icon_linkKey = std::string(promotion::kIconKey);
  fullinters_linkKey = std::string(promotion::kFullScreenKey);
  save_Adicon();
  // The icon chain may have finished (and stopped every routine) already; the full-screen
  // chain still takes its first steps, as its cached entries cost nothing.
  save_FullInterstAd();
}

std::optional<std::string> AdIcon_Loader::Get_package(std::string_view link, std::string_view separator) {
  return promotion::packageOf(link, separator);
}

std::optional<std::string> AdIcon_Loader::Get_link(std::string_view link) { return promotion::downloadAddress(link); }

void AdIcon_Loader::save_Adicon() {
  if (!AdIDs::checkAdIcon || AdIDs::Iconlist.empty()) return;
  if (iterateicon >= static_cast<int>(AdIDs::Iconlist.size())) {
    AdIDs::icon_iterate = true;
    destroythis();
    return;
  }
  temp_iconlink = AdIDs::Iconlist[static_cast<std::size_t>(iterateicon)];
  startRoutine("Load_Save_IconRoutine");
}

void AdIcon_Loader::save_FullInterstAd() {
  if (!AdIDs::checkAdIcon || AdIDs::FullInst_list.empty()) return;
  if (iteratefullinters < static_cast<int>(AdIDs::FullInst_list.size())) {
    temp_fullinterslink = AdIDs::FullInst_list[static_cast<std::size_t>(iteratefullinters)];
    startRoutine("Load_Save_FullintersRoutine");
  } else {
    AdIDs::fullinters_iterate = true;
  }
}

engine::Routine AdIcon_Loader::Load_Save_IconRoutine() { return cacheRoutine(iconChain()); }
engine::Routine AdIcon_Loader::Load_Save_FullintersRoutine() { return cacheRoutine(fullScreenChain()); }

engine::Routine AdIcon_Loader::cacheRoutine(const Chain& chain) {
  const std::string link = this->*chain.link;
  const auto package = Get_package(link, ".");
  const auto file = package ? promotion::cacheFile(*package, this->*chain.key) : std::nullopt;
  if (file && promotion::cached(*file)) {
    if (this->*chain.counter == 0) *chain.firstLoaded = true;
    ++(this->*chain.counter);
    (this->*chain.next)();
    co_return;
  }
  // A frame before asking: a loader removed at the end of this frame (its icon chain ended
  // during its start) then asks for nothing more.
  co_await engine::NextFrame{};
  const auto address = Get_link(link);
  auto download = file && address ? promotion::fetchImage(*address) : nullptr;
  if (download) co_await download;
  if (!download || download->failed()) {
    // The counter stays: this chain rests for the rest of the run.
    engine::log("Icon not find.");
    co_return;
  }
  if (!promotion::store(*file, *download)) co_return;
  if (this->*chain.counter == 0) *chain.firstLoaded = true;
  ++(this->*chain.counter);
  (this->*chain.next)();
}

void AdIcon_Loader::destroythis() {
  stopAllRoutines();
  engine::destroy(&gameObject());
}

const engine::MethodTable& AdIcon_Loader::methods() const {
  static const auto table = engine::MethodTable::of<AdIcon_Loader>("AdIcon_Loader", [](auto& t) {
    t.routine("Load_Save_IconRoutine", &AdIcon_Loader::Load_Save_IconRoutine);
    t.routine("Load_Save_FullintersRoutine", &AdIcon_Loader::Load_Save_FullintersRoutine);
    t.call("save_Adicon", &AdIcon_Loader::save_Adicon);
    t.call("save_FullInterstAd", &AdIcon_Loader::save_FullInterstAd);
    t.call("destroythis", &AdIcon_Loader::destroythis);
  });
  return table;
}

const AdIcon_Loader::Chain& AdIcon_Loader::iconChain() {
  static const AdIcon_Loader::Chain chain{&AdIcon_Loader::temp_iconlink, &AdIcon_Loader::icon_linkKey,
                                          &AdIcon_Loader::iterateicon, &AdIDs::icon_firstload,
                                          &AdIcon_Loader::save_Adicon};
  return chain;
}

const AdIcon_Loader::Chain& AdIcon_Loader::fullScreenChain() {
  static const AdIcon_Loader::Chain chain{&AdIcon_Loader::temp_fullinterslink, &AdIcon_Loader::fullinters_linkKey,
                                          &AdIcon_Loader::iteratefullinters, &AdIDs::fullinters_firstload,
                                          &AdIcon_Loader::save_FullInterstAd};
  return chain;
}
