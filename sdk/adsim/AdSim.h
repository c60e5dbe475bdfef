#pragma once
// What the three ad-network stand-ins ("admob", "fb", "unityad") share: how a network answers,
// read from the device profile's section "ads"; the ads themselves, their events and what
// they put on the screen. Each network's own calls live in its folder (sdk/admob, sdk/fb,
// sdk/unityads) as thin shapes over this.
//
//   "ads": { "latency": 0.2,                     // any key here is the default of every network
//            "fb": { "fill": true,               // false: every load fails with `error`
//                    "answers": true,            // false: loads are never answered (no event at all)
//                    "latency": 0.1,             // real seconds from a load to its event
//                    "error": "No fill",         // error text of a failed load
//                    "failFirst": 2,             // the first K loads of each placement id fail
//                    "failIds": ["id"],          // placement ids whose loads fail
//                    "showError": "",            // not empty: every show fails with this text
//                    "rewards": 1,               // reward reports of one rewarded ad (0, 1, 2, ...)
//                    "videoLength": 5,           // real seconds a rewarded ad plays before it pays
//                    "closeDelay": 1,            // real seconds before the close control appears
//                    "closeAfter": 3,            // real seconds a full-screen ad stays up (after its
//                                                //   video); < 0: until the player closes it;
//                                                //   headless default 0, in the window -1
//                    "supported": true,          // "unityad": the SDK supports the device
//                    "placements": { "id": { ...any key above, for that placement id... } } },
//            "admob": { ... }, "unityad": { ... } }
//
// Events are delivered by the AdSimNetwork system on the main loop, at the earliest in the
// frame after the call that caused them, never inside it, and never once the ad was disposed
// or the object it is registered with is gone. An empty placement id always fails to load.
// A shown full-screen ad covers the app (engine::Engine::cover) until it closes.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace sdk::adsim {

enum class Format { Banner, Rectangle, Interstitial, RewardedVideo, RewardedInterstitial };
/// "banner", "rectangle", "interstitial", "rewarded video", "rewarded interstitial".
const char* formatName(Format format);

/// Where a banner or rectangle sits on the screen.
enum class Position { Top, Bottom, TopLeft };

/// How one network answers for one placement id.
struct Behaviour {
  bool fill = true;
  bool answers = true;
  double latency = 0.1;
  std::string error = "No fill";
  int failFirst = 0;
  std::vector<std::string> failIds;
  std::string showError;
  int rewards = 1;
  double videoLength = 5.0;
  double closeDelay = 1.0;
  double closeAfter = 0.0;
  bool supported = true;
};

/// The behaviour the current device profile gives a network's placement id. A badly typed
/// entry logs one line per profile and keeps its default.
Behaviour behaviour(std::string_view network, std::string_view placementId);
/// How long a shown full-screen ad stays up when the profile does not say (0 s headless: it
/// closes in the frame it opens; the window
/// sets -1, so that the player closes it as on a phone).
void setDefaultCloseAfter(double seconds);

class Ad {
 public:
  /// An ad of a network for one placement id; nothing is requested yet.
  Ad(std::string network, Format format, std::string placementId);
  /// Disposes the ad.
  virtual ~Ad();
  Ad(const Ad&) = delete;
  Ad& operator=(const Ad&) = delete;

  const std::string& network() const;
  Format format() const;
  const std::string& placementId() const;
  /// Ties event delivery to a scene object: once it is destroyed, no event arrives.
  void registerWith(engine::GameObject& owner);
  /// Where a banner or rectangle shows, and its size in density-independent pixels.
  void setLayout(Position position, int width, int height);
  /// Banners: a loaded banner goes on the screen by itself (the "admob" views do).
  void setShowOnLoad(bool on);

  /// Requests an ad; onLoaded or onFailedToLoad follows a frame or more later (unless the
  /// network never answers). Ignored while a load is in flight or the ad is on screen.
  void load();
  bool isLoading() const;
  /// True between a loaded event and the show (full-screen) or dispose that uses it up.
  bool isLoaded() const;
  /// Full-screen kinds: shows a loaded ad over everything (false, and onFailedToShow
  /// follows, otherwise). Banners: makes a loaded banner visible.
  bool show();
  /// Banners: takes a banner off the screen (it stays loaded).
  void hide();
  /// On the screen now.
  bool isShowing() const;
  /// A full-screen ad on screen closes, as its close control does; onClosed follows.
  void close();
  /// Drops the ad: it leaves the screen and no event is delivered any more.
  void dispose();

  std::function<void()> onLoaded;
  std::function<void(const std::string& error)> onFailedToLoad;
  std::function<void(const std::string& error)> onFailedToShow;
  /// Shown: an impression (the opening of an interstitial).
  std::function<void()> onImpression;
  std::function<void()> onClicked;  // the stand-in never clicks; kept for the event set
  /// A rewarded ad pays: report `index` (1-based) of `count` reports the network makes.
  std::function<void(int index, int count)> onRewarded;
  /// Closed; `completed` when a rewarded ad played to its end first.
  std::function<void(bool completed)> onClosed;

  struct State;

 private:
  std::shared_ptr<State> state_;
};

/// Delivers the networks' events, reads the close control and draws the ads (an engine
/// system, made on first use).
class AdSimNetwork : public engine::System {
 public:
  /// Before the UI takes presses (a covering ad has the screen); with the other SDKs in phase 5.
  int order() const override { return 50; }
  void input() override;
  void beforeRoutines() override;
  /// Records the ads on screen with the overlay, after the game's own overlay (so on top).
  void afterOverlay() override;

  /// Events not yet delivered (of one network, or of all when empty).
  std::size_t pending(std::string_view network = {}) const;
  /// Ads on screen now (of one network, or of all when empty).
  std::vector<Ad*> onScreen(std::string_view network = {}) const;
  /// What the full-screen ad on top is (it stays up after its owner disposed it).
  struct Shown {
    std::string network;
    Format format;
    std::string placementId;
  };
  std::optional<Shown> shownFullScreen() const;
  void shutdown() override;
  /// Loads asked of this network so far (of one placement id, or of all when empty).
  int loadsAsked(std::string_view network, std::string_view placementId = {}) const;
  /// Closes the full-screen ad on top as its close control would; false when none is up or
  /// its close control is not shown yet.
  bool pressClose();
  /// Where the close control of the full-screen ad on top is (pixels, origin top-left); empty when hidden.
  engine::Rect closeControl() const;

  struct Event;

 private:
  friend class Ad;
  void post(const std::shared_ptr<Ad::State>& target, int kind, double delay, std::string error = {}, int index = 0,
            int count = 0);
  void track(const std::shared_ptr<Ad::State>& state);
  void showFullScreen(const std::shared_ptr<Ad::State>& state);
  void finishFullScreen(Ad::State& state);
  std::vector<std::shared_ptr<Event>> events_;
  std::vector<std::shared_ptr<Ad::State>> covering_;  // full-screen ads up, the top one last
  std::vector<std::weak_ptr<Ad::State>> ads_;
  std::size_t pruneAt_ = 64;
  std::map<std::string, int, std::less<>> loadsByPlacement_;  // "network/id" -> loads asked
  std::map<std::string, int, std::less<>> loadsByNetwork_;
};

/// The system of the current engine.
AdSimNetwork& network();

}  // namespace sdk::adsim
