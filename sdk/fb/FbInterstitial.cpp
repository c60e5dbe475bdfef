/*
 * Simulates full-screen ads whose answers arrive as delayed events. load() and show() read the
 * device profile, change the ad's State and post events to the FbNetwork system; its
 * beforeRoutines() later takes out the due ones, updates the State and runs the owner's callbacks.
 * An ad goes from loading to loaded to showing, and needs a new load() before each show(). Events
 * share ownership of the State, so it can outlive its Interstitial; a null owner then marks it as
 * disposed.
 */
#include "sdk/fb/FbInterstitial.h"

#include <algorithm>

#include "engine/platform/DeviceProfile.h"

namespace sdk::fb {
namespace {

bool g_initialized = false;

enum EventKind { kLoaded, kFailed, kImpression, kClosed };

struct Behaviour {
  bool fill = true;
  double latency = 0.1;
  double closeAfter = 1.0;
  std::string error = "No fill";
  std::vector<std::string> failIds;
};

Behaviour behaviour() {
  Behaviour b;
  const auto& ads = engine::DeviceProfile::current().section("ads");
  const auto it = ads.find("fb");
  if (it == ads.end() || !it->is_object()) return b;
  try {
    b.fill = it->value("fill", b.fill);
    // A negative latency counts as 0, while closeAfter keeps its sign because show() takes a
    // negative value to mean no timed close.
    b.latency = std::max(0.0, it->value("latency", b.latency));
    b.closeAfter = it->value("closeAfter", b.closeAfter);
    b.error = it->value("error", b.error);
    b.failIds = it->value("failIds", b.failIds);
  } catch (const std::exception&) {
    // A badly typed entry keeps the defaults for what follows it; the stand-in stays usable.
  }
  return b;
}

FbNetwork& network() { return engine::Engine::current().system<FbNetwork>(); }

}  // namespace

void initialize() { g_initialized = true; }
bool initialized() { return g_initialized; }

struct Interstitial::State {
  Interstitial* owner = nullptr;  // null once disposed
  std::string placementId;
  engine::Ref<engine::GameObject> registered;
  bool hasRegistration = false;
  bool loading = false;
  bool loaded = false;
  bool showing = false;
};

struct FbNetwork::Event {
  std::shared_ptr<Interstitial::State> target;
  int kind;
  double due;              // real time
  std::uint64_t notBefore; // first frame it may be delivered in
  std::string error;
};

Interstitial::Interstitial(std::string placementId) : state_(std::make_shared<State>()) {
  state_->owner = this;
  state_->placementId = std::move(placementId);
  auto& ads = network().ads_;
  // Expired entries are swept only when a new ad is made, so showing() and shown() must lock each
  // pointer before use.
  std::erase_if(ads, [](const std::weak_ptr<State>& w) { return w.expired(); });
  ads.push_back(state_);
}

Interstitial::~Interstitial() { dispose(); }

const std::string& Interstitial::placementId() const { return state_->placementId; }

void Interstitial::registerWith(engine::GameObject& owner) {
  state_->registered = engine::Ref<engine::GameObject>(&owner);
  state_->hasRegistration = true;
}

void Interstitial::load() {
  // A loaded ad may be loaded again; it then stops being ready until the new answer arrives.
  if (!state_->owner || state_->loading || state_->showing) return;
  const Behaviour b = behaviour();
  state_->loading = true;
  state_->loaded = false;
  // An empty id fails even when fill is true, and reports its own error text instead of the
  // profile's.
  const bool fails = !b.fill || state_->placementId.empty() ||
                     std::find(b.failIds.begin(), b.failIds.end(), state_->placementId) != b.failIds.end();
  const std::string error = state_->placementId.empty() ? std::string("Invalid placement id") : b.error;
  network().post(state_, fails ? kFailed : kLoaded, b.latency, fails ? error : std::string());
}

bool Interstitial::isLoaded() const { return state_->loaded; }
bool Interstitial::isShowing() const { return state_->showing; }

bool Interstitial::show() {
  if (!state_->owner || !state_->loaded || state_->showing) return false;
  state_->loaded = false;
  state_->showing = true;
  const Behaviour b = behaviour();
  // The impression is posted first, so with closeAfter 0 it still comes before the close when both
  // fall due in the same frame.
  network().post(state_, kImpression, 0);
  if (b.closeAfter >= 0) network().post(state_, kClosed, b.closeAfter);
  return true;
}

void Interstitial::close() {
  // showing stays true until the posted event is delivered, so isShowing() does not change inside
  // this call.
  if (state_->owner && state_->showing) network().post(state_, kClosed, 0);
}

void Interstitial::dispose() {
  state_->owner = nullptr;
  state_->loading = state_->loaded = state_->showing = false;
}

void FbNetwork::post(std::shared_ptr<Interstitial::State> target, int kind, double delay, std::string error) {
  const auto& clock = engine::Engine::current().clock();
  // Both limits must pass: a load in frame 10 at 2.0 s with latency 0.1 is due at 2.1 s, and not
  // before frame 11 even if frame 10 runs long.
  events_.push_back(std::make_shared<Event>(Event{std::move(target), kind, clock.realTime + delay, clock.frame + 1,
                                                  std::move(error)}));
}

std::size_t FbNetwork::pending() const { return events_.size(); }

int FbNetwork::showing() const {
  int n = 0;
  for (const auto& w : ads_)
    if (auto s = w.lock(); s && s->owner && s->showing) ++n;
  return n;
}

Interstitial* FbNetwork::shown() const {
  for (const auto& w : ads_)
    if (auto s = w.lock(); s && s->owner && s->showing) return s->owner;
  return nullptr;
}

void FbNetwork::beforeRoutines() {
  const auto& clock = engine::Engine::current().clock();
  // Take the due events out first: a handler may post new ones (a reload) or dispose its ad.
  std::vector<std::shared_ptr<Event>> due;
  std::erase_if(events_, [&](const std::shared_ptr<Event>& e) {
    if (!e->target->owner) return true;  // disposed: dropped
    if (clock.frame < e->notBefore || clock.realTime < e->due) return false;
    due.push_back(e);
    return true;
  });
  for (const auto& e : due) {
    const auto state = e->target;
    Interstitial* ad = state->owner;
    // An earlier handler in this same pass may have disposed this ad after its event was taken
    // out.
    if (!ad) continue;
    // hasRegistration tells an ad that was never registered, which still gets its events, from one
    // whose object was destroyed.
    if (state->hasRegistration && !state->registered) continue;  // its object is gone
    std::function<void()> call;
    switch (e->kind) {
      case kLoaded:
        state->loading = false;
        state->loaded = true;
        call = ad->onLoaded;
        break;
      case kFailed:
        state->loading = false;
        if (ad->onFailedToLoad) call = [fn = ad->onFailedToLoad, error = e->error] { fn(error); };
        break;
      case kImpression:
        call = ad->onImpression;
        break;
      case kClosed:
        // The timer and close() can both post a close for one showing; the first clears the flag,
        // and one that finds it already false is dropped without calling onClosed.
        if (!state->showing) continue;
        state->showing = false;
        call = ad->onClosed;
        break;
      default:
        break;
    }
    // A copy runs, so a handler may dispose or replace the very ad it was called for.
    if (call) call();
  }
}

}  // namespace sdk::fb
