#include "sdk/adsim/AdSim.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>

#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Screen.h"
#include "engine/platform/DeviceProfile.h"
#include "engine/render/Texture.h"
#include "engine/ui/Overlay.h"

namespace sdk::adsim {
namespace {

enum EventKind { kLoaded, kFailed, kShowFailed, kImpression, kReward, kClosed };

// Headless there is no player to close an ad: without a profile that says otherwise it closes
// in the frame it opens, so that scripted runs keep their timing.
double g_defaultCloseAfter = 0.0;

// [SECTION] Behaviour from the profile

// One line per profile and key: a profile read once a load must not fill the log.
void warnOnce(const std::string& line) {
  static std::uint64_t generation = 0;
  static std::set<std::string> warned;
  if (generation != engine::DeviceProfile::generation()) {
    generation = engine::DeviceProfile::generation();
    warned.clear();
  }
  if (warned.insert(line).second) engine::logWarning(line);
}

template <class T>
void read(const nlohmann::json& from, const char* key, T& into, const std::string& where) {
  const auto it = from.find(key);
  if (it == from.end()) return;
  try {
    into = it->get<T>();
  } catch (const std::exception&) {
    warnOnce("Device profile: " + where + "." + key + " has the wrong type (" + it->dump() +
             "); the stand-in keeps its default");
  }
}

void apply(const nlohmann::json& from, Behaviour& b, const std::string& where) {
  if (!from.is_object()) {
    warnOnce("Device profile: " + where + " is not an object; the stand-in keeps its defaults");
    return;
  }
  read(from, "fill", b.fill, where);
  read(from, "answers", b.answers, where);
  read(from, "latency", b.latency, where);
  read(from, "error", b.error, where);
  read(from, "failFirst", b.failFirst, where);
  read(from, "failIds", b.failIds, where);
  read(from, "showError", b.showError, where);
  read(from, "rewards", b.rewards, where);
  read(from, "videoLength", b.videoLength, where);
  read(from, "closeDelay", b.closeDelay, where);
  read(from, "closeAfter", b.closeAfter, where);
  read(from, "supported", b.supported, where);
}

// Real seconds, kept sane: a negative or absurd latency must not stall or flood the loop.
double clampSeconds(double s, double max) { return std::isfinite(s) ? std::clamp(s, 0.0, max) : 0.0; }

// [SECTION] Drawing

constexpr float kDesignHeight = 360;  // density-independent pixels across a landscape phone

engine::Color networkColour(const std::string& network) {
  if (network == "admob") return {0.12f, 0.50f, 0.34f, 1};
  if (network == "fb") return {0.22f, 0.32f, 0.74f, 1};
  if (network == "unityad") return {0.16f, 0.17f, 0.20f, 1};
  return {0.35f, 0.2f, 0.45f, 1};
}

// The artwork of every ad, made once per run: a soft vertical shade and a round emblem.
const engine::TextureRef& shade() {
  static const engine::TextureRef t = [] {
    auto tex = std::make_shared<engine::Texture>(4, 64, "ad-shade");
    for (int y = 0; y < 64; ++y) {
      const float v = 0.55f + 0.45f * static_cast<float>(y) / 63.0f;
      for (int x = 0; x < 4; ++x) tex->setPixel(x, y, {v, v, v, 1});
    }
    return tex;
  }();
  return t;
}

const engine::TextureRef& emblem() {
  static const engine::TextureRef t = [] {
    constexpr int n = 128;
    auto tex = std::make_shared<engine::Texture>(n, n, "ad-emblem");
    for (int y = 0; y < n; ++y)
      for (int x = 0; x < n; ++x) {
        const float dx = (static_cast<float>(x) + 0.5f) / n - 0.5f, dy = (static_cast<float>(y) + 0.5f) / n - 0.5f;
        const float r = std::sqrt(dx * dx + dy * dy);
        const float ring = r > 0.36f && r < 0.44f ? 1.0f : 0.0f;
        const float star = std::abs(dx) + std::abs(dy) < 0.22f ? 1.0f : 0.0f;
        const float a = std::clamp((0.5f - r) * 40.0f, 0.0f, 1.0f);
        const float v = std::max(ring, star);
        tex->setPixel(x, y, {0.55f + 0.45f * v, 0.55f + 0.45f * v, 0.6f + 0.4f * v, a});
      }
    return tex;
  }();
  return t;
}

engine::OverlayStyle textStyle(int size, engine::TextAnchor align, engine::Color colour = engine::Color::white()) {
  engine::OverlayStyle s;
  s.fontSize = size;
  s.alignment = align;
  s.textColor = colour;
  return s;
}

engine::OverlayStyle boxStyle(engine::Color background, int size, engine::Color text = engine::Color::white()) {
  engine::OverlayStyle s = textStyle(size, engine::TextAnchor::MiddleCenter, text);
  s.backgroundColor = background;
  return s;
}

float scale() { return static_cast<float>(engine::Screen::height()) / kDesignHeight; }

}  // namespace

const char* formatName(Format format) {
  switch (format) {
    case Format::Banner: return "banner";
    case Format::Rectangle: return "rectangle";
    case Format::Interstitial: return "interstitial";
    case Format::RewardedVideo: return "rewarded video";
    case Format::RewardedInterstitial: return "rewarded interstitial";
  }
  return "ad";
}

Behaviour behaviour(std::string_view network, std::string_view placementId) {
  // Read once per profile: a walk over a long order list asks for many loads in one frame.
  static std::uint64_t generation = 0;
  static double closeAfter = 0;
  static std::map<std::string, Behaviour, std::less<>> cache;
  if (generation != engine::DeviceProfile::generation() || closeAfter != g_defaultCloseAfter) {
    generation = engine::DeviceProfile::generation();
    closeAfter = g_defaultCloseAfter;
    cache.clear();
  }
  std::string key = std::string(network) + "/" + std::string(placementId);
  if (const auto it = cache.find(key); it != cache.end()) return it->second;
  Behaviour b;
  b.closeAfter = g_defaultCloseAfter;
  const nlohmann::json& ads = engine::DeviceProfile::current().section("ads");
  apply(ads, b, "ads");
  const auto net = ads.find(std::string(network));
  if (net != ads.end()) {
    const std::string where = "ads." + std::string(network);
    apply(*net, b, where);
    if (net->is_object()) {
      const auto placements = net->find("placements");
      if (placements != net->end() && placements->is_object()) {
        const auto one = placements->find(std::string(placementId));
        if (one != placements->end()) apply(*one, b, where + ".placements." + std::string(placementId));
      }
    }
  }
  b.latency = clampSeconds(b.latency, 600);
  b.videoLength = clampSeconds(b.videoLength, 600);
  b.closeDelay = clampSeconds(b.closeDelay, 600);
  b.rewards = std::clamp(b.rewards, 0, 10);
  if (!std::isfinite(b.closeAfter)) b.closeAfter = -1;
  cache.emplace(std::move(key), b);
  return b;
}

void setDefaultCloseAfter(double seconds) { g_defaultCloseAfter = seconds; }

AdSimNetwork& network() { return engine::Engine::current().system<AdSimNetwork>(); }

// [SECTION] Ads

struct Ad::State {
  Ad* owner = nullptr;  // null once disposed
  engine::Engine* engine = nullptr;  // the engine it was made in
  AdSimNetwork* net = nullptr;       // that engine's network system
  std::string key;                   // "network/placement id": what loads are counted by
  std::string network;
  Format format;
  std::string placementId;
  engine::Ref<engine::GameObject> registered;
  bool hasRegistration = false;
  Position position = Position::Top;
  int width = 320, height = 50;
  bool loading = false;
  bool loaded = false;
  bool showing = false;
  bool covering = false;  // a full-screen ad holds the app
  bool showOnLoad = false;
  bool completed = false;
  double shownAt = 0;
  Behaviour shown;  // the behaviour when it was shown

  bool fullScreen() const { return format != Format::Banner && format != Format::Rectangle; }
  bool rewarded() const { return format == Format::RewardedVideo || format == Format::RewardedInterstitial; }
};

struct AdSimNetwork::Event {
  std::shared_ptr<Ad::State> target;
  int kind;
  double due;               // real time
  std::uint64_t notBefore;  // first frame it may be delivered in
  std::string error;
  int index = 0, count = 0;
};

Ad::Ad(std::string network, Format format, std::string placementId) : state_(std::make_shared<State>()) {
  state_->owner = this;
  state_->engine = &engine::Engine::current();
  state_->network = std::move(network);
  state_->format = format;
  state_->placementId = std::move(placementId);
  if (format == Format::Rectangle) {
    state_->width = 300;
    state_->height = 250;
    state_->position = Position::TopLeft;
  }
  state_->net = &adsim::network();
  state_->key = state_->network + "/" + state_->placementId;
  state_->net->track(state_);
}

Ad::~Ad() { dispose(); }

const std::string& Ad::network() const { return state_->network; }
Format Ad::format() const { return state_->format; }
const std::string& Ad::placementId() const { return state_->placementId; }

void Ad::registerWith(engine::GameObject& owner) {
  state_->registered = engine::Ref<engine::GameObject>(&owner);
  state_->hasRegistration = true;
}

void Ad::setLayout(Position position, int width, int height) {
  state_->position = position;
  state_->width = std::max(1, width);
  state_->height = std::max(1, height);
}

void Ad::setShowOnLoad(bool on) { state_->showOnLoad = on; }

void Ad::load() {
  State& s = *state_;
  if (!s.owner || s.loading || (s.showing && s.fullScreen())) return;
  AdSimNetwork& net = *s.net;
  const Behaviour b = behaviour(s.network, s.placementId);
  const int made = net.loadsByPlacement_[s.key]++;
  ++net.loadsByNetwork_[s.network];
  s.loading = true;
  s.loaded = false;
  if (!b.answers) return;  // never answered: the ad stays "loading" until disposed
  std::string error;
  if (s.placementId.empty()) error = "Invalid placement id";
  // The networks' libraries exist only on the phone: elsewhere every load fails, as an
  // uninitialised SDK's would, and nothing is ever shown.
  else if (!engine::DeviceProfile::current().mobile) error = "Ads are not available on this platform";
  else if (!b.fill || made < b.failFirst ||
           std::find(b.failIds.begin(), b.failIds.end(), s.placementId) != b.failIds.end())
    error = b.error;
  net.post(state_, error.empty() ? kLoaded : kFailed, b.latency, error);
}

bool Ad::isLoading() const { return state_->owner && state_->loading; }
bool Ad::isLoaded() const { return state_->owner && state_->loaded; }
bool Ad::isShowing() const { return state_->owner && state_->showing; }

bool Ad::show() {
  State& s = *state_;
  if (!s.owner) return false;
  AdSimNetwork& net = *s.net;
  const Behaviour b = behaviour(s.network, s.placementId);
  if (!s.loaded || !b.showError.empty()) {
    net.post(state_, kShowFailed, 0, b.showError.empty() ? std::string("The ad is not ready to be shown") : b.showError);
    return false;
  }
  if (!s.fullScreen()) {
    s.showing = true;
    return true;
  }
  if (s.showing) return false;
  s.loaded = false;
  s.showing = true;
  s.completed = false;
  s.shown = b;
  s.shownAt = engine::Engine::current().clock().realTime;
  net.showFullScreen(state_);
  net.post(state_, kImpression, 0);
  return true;
}

void Ad::hide() {
  if (state_->owner && !state_->fullScreen()) state_->showing = false;
}

void Ad::close() {
  if (state_->owner && state_->covering) state_->net->finishFullScreen(*state_);
}

void Ad::dispose() {
  State& s = *state_;
  if (!s.owner) return;
  // The handlers go too: a handler that holds its own ad (a load callback keeping the ad
  // alive until it answers) would otherwise keep it for ever. A running handler is a copy.
  onLoaded = nullptr;
  onFailedToLoad = nullptr;
  onFailedToShow = nullptr;
  onImpression = nullptr;
  onClicked = nullptr;
  onRewarded = nullptr;
  onClosed = nullptr;
  s.owner = nullptr;
  s.loading = s.loaded = false;
  // A full-screen ad on screen is the network's own screen now: it stays until the player
  // closes it (the network holds it), and only its events are dropped. A banner goes at once.
  if (!s.covering) s.showing = false;
}

// [SECTION] The network system

void AdSimNetwork::track(const std::shared_ptr<Ad::State>& state) {
  // Gone ads are swept when the list has doubled: a walk that asks for hundreds of loads in
  // one frame must not scan the list for each.
  if (ads_.size() >= pruneAt_) {
    std::erase_if(ads_, [](const std::weak_ptr<Ad::State>& w) { return w.expired(); });
    pruneAt_ = std::max<std::size_t>(64, 2 * ads_.size());
  }
  ads_.push_back(state);
}

void AdSimNetwork::post(const std::shared_ptr<Ad::State>& target, int kind, double delay, std::string error, int index,
                        int count) {
  const auto& clock = engine::Engine::current().clock();
  events_.push_back(std::make_shared<Event>(
      Event{target, kind, clock.realTime + delay, clock.frame + 1, std::move(error), index, count}));
}

void AdSimNetwork::showFullScreen(const std::shared_ptr<Ad::State>& state) {
  // The one shown last is on top.
  covering_.push_back(state);
  state->covering = true;
  engine::Engine::current().cover();
}

void AdSimNetwork::finishFullScreen(Ad::State& state) {
  state.showing = false;
  if (!state.covering) return;
  state.covering = false;
  engine::Engine::current().uncover();
  for (auto it = covering_.begin(); it != covering_.end(); ++it)
    if (it->get() == &state) {
      const std::shared_ptr<Ad::State> s = *it;
      covering_.erase(it);
      if (s->owner) post(s, kClosed, 0);
      break;
    }
}

void AdSimNetwork::shutdown() {
  // Whatever still covers the app lets go of it with the run.
  const auto shown = covering_;
  for (const auto& s : shown) finishFullScreen(*s);
}

std::size_t AdSimNetwork::pending(std::string_view network) const {
  return static_cast<std::size_t>(std::count_if(events_.begin(), events_.end(), [&](const std::shared_ptr<Event>& e) {
    return network.empty() || e->target->network == network;
  }));
}

std::vector<Ad*> AdSimNetwork::onScreen(std::string_view network) const {
  std::vector<Ad*> out;
  for (const auto& w : ads_)
    if (auto s = w.lock(); s && s->owner && s->showing && (network.empty() || s->network == network))
      out.push_back(s->owner);
  return out;
}

std::optional<AdSimNetwork::Shown> AdSimNetwork::shownFullScreen() const {
  if (covering_.empty()) return std::nullopt;
  const Ad::State& s = *covering_.back();
  return Shown{s.network, s.format, s.placementId};
}

int AdSimNetwork::loadsAsked(std::string_view network, std::string_view placementId) const {
  if (!placementId.empty()) {
    const auto it = loadsByPlacement_.find(std::string(network) + "/" + std::string(placementId));
    return it == loadsByPlacement_.end() ? 0 : it->second;
  }
  const auto it = loadsByNetwork_.find(network);
  return it == loadsByNetwork_.end() ? 0 : it->second;
}

engine::Rect AdSimNetwork::closeControl() const {
  if (covering_.empty()) return {};
  const Ad::State& s = *covering_.back();
  if (engine::Engine::current().clock().realTime - s.shownAt < s.shown.closeDelay) return {};
  const float k = scale(), size = 30 * k;
  return {static_cast<float>(engine::Screen::width()) - size - 10 * k, 10 * k, size, size};
}

bool AdSimNetwork::pressClose() {
  if (closeControl().width <= 0) return false;
  finishFullScreen(*covering_.back());
  return true;
}

void AdSimNetwork::input() {
  if (covering_.empty()) return;
  engine::InputSystem& in = engine::InputSystem::current();
  const engine::Rect close = engine::Overlay::toScreen(closeControl());
  if (close.width <= 0) return;
  bool pressed = in.keyPressed(engine::Key::Escape);  // the device's back key
  for (const engine::Touch& t : in.touches())
    if (t.phase == engine::TouchPhase::Ended && close.contains(t.position)) pressed = true;
  if (in.mouseReleased(engine::MouseButton::Left) && close.contains(in.mousePosition())) pressed = true;
  if (pressed) pressClose();
}

void AdSimNetwork::beforeRoutines() {
  const double now = engine::Engine::current().clock().realTime;
  // Timers of the full-screen ads on screen: a rewarded video pays at its end; with a
  // close-after time, an ad closes by itself (headless runs have no player to close it).
  for (const auto& s : std::vector<std::shared_ptr<Ad::State>>(covering_)) {
    const double played = s->rewarded() ? s->shown.videoLength : 0;
    if (s->rewarded() && !s->completed && now - s->shownAt >= played) {
      s->completed = true;
      if (s->owner)
        for (int i = 1; i <= s->shown.rewards; ++i) post(s, kReward, 0, {}, i, s->shown.rewards);
    }
    if (s->shown.closeAfter >= 0 && now - s->shownAt >= played + s->shown.closeAfter) finishFullScreen(*s);
  }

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
    Ad* ad = state->owner;
    if (!ad) continue;
    if (state->hasRegistration && !state->registered) continue;  // its object is gone
    std::function<void()> call;
    switch (e->kind) {
      case kLoaded:
        state->loading = false;
        state->loaded = true;
        if (state->showOnLoad && !state->fullScreen()) state->showing = true;
        call = ad->onLoaded;
        break;
      case kFailed:
        state->loading = false;
        if (ad->onFailedToLoad) call = [fn = ad->onFailedToLoad, error = e->error] { fn(error); };
        break;
      case kShowFailed:
        if (ad->onFailedToShow) call = [fn = ad->onFailedToShow, error = e->error] { fn(error); };
        break;
      case kImpression:
        call = ad->onImpression;
        break;
      case kReward:
        if (ad->onRewarded) call = [fn = ad->onRewarded, i = e->index, n = e->count] { fn(i, n); };
        break;
      case kClosed:
        if (ad->onClosed) call = [fn = ad->onClosed, done = state->completed] { fn(done); };
        break;
      default:
        break;
    }
    // A copy runs, so a handler may dispose or replace the very ad it was called for.
    if (call) call();
  }
}

// [SECTION] On the screen

void AdSimNetwork::afterOverlay() {
  using engine::Overlay;
  using engine::Rect;
  using engine::TextAnchor;
  const float k = scale();
  const float W = static_cast<float>(engine::Screen::width()), H = static_cast<float>(engine::Screen::height());
  const double now = engine::Engine::current().clock().realTime;
  const engine::Color white = engine::Color::white();
  const engine::Color faint{1, 1, 1, 0.75f};
  const engine::Color badge{0.98f, 0.78f, 0.18f, 1};
  // An SDK's views sit over the whole game, its HUD included.
  Overlay::setTopmost(true);
  struct Off {
    ~Off() { Overlay::setTopmost(false); }
  } off;

  for (const auto& w : ads_) {
    auto s = w.lock();
    if (!s || !s->owner || !s->showing || s->fullScreen()) continue;
    // A banner strip or a rectangle, sized as the network's standard sizes.
    const float bw = static_cast<float>(s->width) * k, bh = static_cast<float>(s->height) * k;
    Rect r{(W - bw) / 2, 0, bw, bh};
    if (s->position == Position::Bottom) r.y = H - bh;
    if (s->position == Position::TopLeft) r.x = 0;
    const engine::Color c = networkColour(s->network);
    Overlay::setColor(c);
    Overlay::texture(r, shade());
    Overlay::setColor(white);
    Overlay::box({r.x + 4 * k, r.y + 4 * k, 22 * k, 12 * k}, "Ad", boxStyle(badge, static_cast<int>(9 * k), engine::Color::black()));
    if (s->format == Format::Banner) {
      Overlay::texture({r.x + r.width - bh, r.y + 4 * k, bh - 8 * k, bh - 8 * k}, emblem());
      Overlay::label({r.x + 32 * k, r.y + 3 * k, r.width - 40 * k - bh, bh * 0.55f},
                     "Test ad \xC2\xB7 " + s->network + " banner", textStyle(static_cast<int>(15 * k), TextAnchor::MiddleLeft));
      Overlay::label({r.x + 32 * k, r.y + bh * 0.55f, r.width - 40 * k - bh, bh * 0.4f}, s->placementId,
                     textStyle(static_cast<int>(9 * k), TextAnchor::UpperLeft, faint));
    } else {
      Overlay::texture({r.x + r.width * 0.3f, r.y + 30 * k, r.width * 0.4f, r.width * 0.4f}, emblem());
      Overlay::label({r.x, r.y + 30 * k + r.width * 0.42f, r.width, 30 * k}, "Test ad \xC2\xB7 " + s->network,
                     textStyle(static_cast<int>(18 * k), TextAnchor::MiddleCenter));
      Overlay::label({r.x, r.y + 60 * k + r.width * 0.42f, r.width, 20 * k}, "medium rectangle " + s->placementId,
                     textStyle(static_cast<int>(9 * k), TextAnchor::MiddleCenter, faint));
    }
  }
  if (covering_.empty()) return;
  const std::shared_ptr<Ad::State>& top = covering_.back();

  // The full-screen ad on top: it covers everything, as the network's own screen would.
  const Rect all{0, 0, W, H};
  Overlay::setColor(engine::Color::black());
  Overlay::texture(all, shade());
  Overlay::setColor(networkColour(top->network));
  Overlay::texture(all, shade());
  Overlay::setColor(white);
  const double elapsed = now - top->shownAt;
  const bool video = top->rewarded();
  const std::string kind = formatName(top->format);
  Overlay::box({12 * k, 10 * k, 26 * k, 14 * k}, "Ad", boxStyle(badge, static_cast<int>(10 * k), engine::Color::black()));
  Overlay::label({44 * k, 8 * k, W - 120 * k, 18 * k}, top->network + " " + kind + " \xC2\xB7 " + top->placementId,
                 textStyle(static_cast<int>(11 * k), TextAnchor::MiddleLeft, faint));
  const float e = std::min(W, H) * 0.42f;
  Overlay::texture({(W - e) / 2, H * 0.16f, e, e}, emblem());
  Overlay::label({0, H * 0.16f + e + 6 * k, W, 30 * k}, video ? "Watch to earn your reward" : "Test ad \xC2\xB7 " + top->network,
                 textStyle(static_cast<int>(24 * k), TextAnchor::MiddleCenter));
  Overlay::label({0, H * 0.16f + e + 34 * k, W, 20 * k},
                 video ? "A test video of the " + top->network + " network" : "This is a test ad of the " + top->network + " network",
                 textStyle(static_cast<int>(12 * k), TextAnchor::MiddleCenter, faint));
  if (!video)
    Overlay::box({(W - 120 * k) / 2, H * 0.16f + e + 62 * k, 120 * k, 26 * k}, "Install",
                 boxStyle(badge, static_cast<int>(13 * k), engine::Color::black()));
  if (video) {
    const double length = std::max(top->shown.videoLength, 1e-6);
    const float done = static_cast<float>(std::clamp(elapsed / length, 0.0, 1.0));
    const Rect bar{W * 0.2f, H - 40 * k, W * 0.6f, 6 * k};
    Overlay::box(bar, {}, boxStyle({1, 1, 1, 0.25f}, 1));
    Overlay::box({bar.x, bar.y, bar.width * done, bar.height}, {}, boxStyle(badge, 1));
    const int left = static_cast<int>(std::ceil(std::max(0.0, length - elapsed)));
    Overlay::label({0, H - 74 * k, W, 26 * k},
                   top->completed ? std::string("Reward earned") : "Reward in " + std::to_string(left) + " s",
                   textStyle(static_cast<int>(16 * k), TextAnchor::MiddleCenter));
  }
  const Rect close = closeControl();
  if (close.width > 0) {
    Overlay::box(close, "X", boxStyle({0, 0, 0, 0.55f}, static_cast<int>(16 * k)));
  } else {
    const int left = static_cast<int>(std::ceil(std::max(0.0, top->shown.closeDelay - elapsed)));
    Overlay::label({W - 48 * k, 10 * k, 38 * k, 30 * k}, std::to_string(left),
                   textStyle(static_cast<int>(14 * k), TextAnchor::MiddleCenter, faint));
  }
}

}  // namespace sdk::adsim
