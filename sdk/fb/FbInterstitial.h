#pragma once
// Stand-in for the "fb" ad network: initialisation and full-screen interstitials. What the
// network does is read from the device profile's section "ads" → "fb":
//
//   "ads": { "fb": { "fill": true,            // false: every load fails with `error`
//                    "latency": 0.1,          // real seconds from a load to its event
//                    "failIds": ["id"],       // placement ids whose loads fail
//                    "error": "No fill",      // error text of a failed load
//                    "closeAfter": 1.0 } }    // real seconds a shown ad stays up (< 0: until closed)
//
// Events are delivered by the FbNetwork system on the main loop, at the earliest in the
// frame after the call that caused them, and never once the ad was disposed or the object
// it is registered with is gone. An empty placement id always fails.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"

namespace sdk::fb {

/// Initialises the network's SDK; further calls do nothing.
void initialize();
/// True once initialize() has run in this process.
bool initialized();

class Interstitial {
 public:
  /// An interstitial for one placement id; nothing is requested yet.
  explicit Interstitial(std::string placementId);
  /// Disposes the ad.
  ~Interstitial();
  Interstitial(const Interstitial&) = delete;
  Interstitial& operator=(const Interstitial&) = delete;

  const std::string& placementId() const;
  /// Ties event delivery to a scene object: once it is destroyed, no event arrives.
  void registerWith(engine::GameObject& owner);
  /// Requests an ad; onLoaded or onFailedToLoad follows a frame or more later.
  void load();
  /// True between a loaded event and the show or dispose that uses it up.
  bool isLoaded() const;
  /// Shows a loaded ad (false, and nothing happens, otherwise); onImpression follows, then onClosed.
  bool show();
  /// True while it is on screen.
  bool isShowing() const;
  /// Closes a shown ad as the player's close control does; onClosed follows.
  void close();
  /// Drops the ad: no event is delivered any more.
  void dispose();

  std::function<void()> onLoaded;
  std::function<void(const std::string& error)> onFailedToLoad;
  std::function<void()> onImpression;
  std::function<void()> onClicked;  // the stand-in never clicks; kept for the event set
  std::function<void()> onClosed;

  struct State;

 private:
  std::shared_ptr<State> state_;
};

/// Delivers the network's events once a frame (an engine system, made on first use).
class FbNetwork : public engine::System {
 public:
  int order() const override { return 50; }
  void beforeRoutines() override;
  /// Events not yet delivered.
  std::size_t pending() const;
  /// Interstitials on screen now.
  int showing() const;
  /// The interstitial on screen, if any (for a host that draws it); nullptr otherwise.
  Interstitial* shown() const;

  struct Event;

 private:
  friend class Interstitial;
  void post(std::shared_ptr<Interstitial::State> target, int kind, double delay, std::string error = {});
  std::vector<std::shared_ptr<Event>> events_;
  std::vector<std::weak_ptr<Interstitial::State>> ads_;
};

}  // namespace sdk::fb
