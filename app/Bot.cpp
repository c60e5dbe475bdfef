#include "app/Bot.h"

#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iostream>

#include "app/BotEyes.h"
#include "app/Host.h"
#include "app/Parse.h"
#include "app/QuitSignals.h"
#include "app/Script.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Screen.h"
#include "engine/platform/Settings.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/ui/UiRect.h"
#include "game/gameplay/GameDialogs_LS6.h"
#include "game/gameplay/LevelManger.h"
#include "game/menus/ModeWiseLvlSelection.h"
#include "game/gameplay/ObjectiveHandler.h"
#include "game/gameplay/TimeController.h"
#include "game/scenes/FlightMode.h"
#include "game/scenes/LevelEntrance.h"
#include "game/shooting/AS_Bullet.h"
#include "game/shooting/BulletReceivers.h"
#include "game/shooting/Gun.h"
#include "kits/actioncam/BulletCamera.h"
#include "kits/aircombat/FlightSystem.h"
#include "kits/aircombat/PlayerController.h"
#include "kits/touch/TouchButton.h"

namespace app {

namespace {

bool toInt(std::string_view s, int& out) {
  const auto r = std::from_chars(s.data(), s.data() + s.size(), out);
  return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

double wallNow() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

bool parseLevelList(const std::string& text, std::vector<int>& levels, std::string& error) {
  levels.clear();
  std::size_t at = 0;
  while (at <= text.size()) {
    const std::size_t comma = std::min(text.find(',', at), text.size());
    const std::string_view part(text.data() + at, comma - at);
    const std::size_t dash = part.find('-');
    int from = 0, to = 0;
    const bool ok = dash == std::string_view::npos ? toInt(part, from) && toInt(part, to)
                                                  : toInt(part.substr(0, dash), from) && toInt(part.substr(dash + 1), to);
    if (!ok || from < 1 || to > 50 || from > to) {
      error = "levels are numbers 1..50 and ranges such as 1-50 or 31,39, not \"" + text + "\"";
      return false;
    }
    for (int l = from; l <= to; ++l) levels.push_back(l);
    at = comma + 1;
  }
  return true;
}

namespace bot {
namespace {

using engine::GameObject;
using engine::InputSystem;
using engine::vec2;
using engine::vec3;

constexpr int kFinger = 7;                // the bot's finger, apart from the mouse's and the scripts'
constexpr int kFireFinger = 6;            // in a flight, the finger on FIRE
constexpr float kFlightGunSpeed = 520;    // metres per second: an aircraft's rounds
constexpr float kFlightRange = 350;       // metres: closer than this a burst tells
constexpr vec2 kStickCentre{420, 360};    // where the stick finger goes down
constexpr float kStickReach = 110;        // pixels from there to a full deflection
constexpr float kMuzzleVelocity = 790;    // metres per second: the rifle's bullet
constexpr float kLaunchRay = 20;          // metres the bullet looks ahead as it leaves
constexpr float kNearlyThere = 10;        // degrees: closer than this the scope is raised at once
constexpr float kInView = 55;             // degrees from the view's centre that count as in front
constexpr double kSteadyAfter = 1.3;      // game seconds of holding before a shot: scope up, breath held
constexpr double kHoldAtMost = 10;        // game seconds of trying one target before another is tried
constexpr vec2 kCalibration{40, 30};      // pixels of the stroke that learns how the view turns
constexpr int kArcheryMode = 8;
constexpr float kSameStretch = 25;        // metres: the longest stretch a bullet resolves in one step

engine::Camera* eye() { return engine::Camera::main(); }

vec2 centre() { return {engine::Screen::width() * 0.5f, engine::Screen::height() * 0.5f}; }

vec2 viewAngles() {
  const engine::Camera* c = eye();
  return c ? anglesOf(c->transform().forward()) : vec2(0.0f);
}

vec3 directionOf(vec2 angles) {
  const float yaw = glm::radians(angles.x), pitch = glm::radians(angles.y);
  return {std::sin(yaw) * std::cos(pitch), std::sin(pitch), std::cos(yaw) * std::cos(pitch)};
}

bool shown(const engine::Ref<GameObject>& go) { return go && go->activeInHierarchy(); }

bool bulletInFlight() {
  for (const AS_Bullet* b : engine::findObjectsOfType<AS_Bullet>())
    if (!b->destroyed) return true;
  return false;
}

// Game seconds from now until the moment whose target positions a shot lifted now meets at
// `distance` metres, with frames of `frame` game seconds: the world's own rhythm, frames and
// physics steps, as a practised hand knows it. The shot leaves in the frame after the lift (1) and the bullet starts in the next
// (2): its launch ray, against what the frames so far have moved, reaches the first stretch.
// From the frame after that on, each physics step moves it one step's flight and then
// resolves the stretch it has flown, against where things stood at the frame before.
float strikeDelay(float distance, double frame) {
  const engine::Clock& clock = engine::Engine::current().clock();
  if (frame <= 0) return 0;
  if (distance <= kLaunchRay) return static_cast<float>(frame);
  const double perStep = kMuzzleVelocity * engine::Clock::kFixedStep;
  const int needed = static_cast<int>(std::ceil(distance / perStep)) + 1;
  double accumulator = clock.accumulator;
  int steps = 0;
  for (int f = 1; f < 1000; ++f) {
    accumulator += frame;
    for (; accumulator >= engine::Clock::kFixedStep - 1e-7; accumulator -= engine::Clock::kFixedStep)
      if (f >= 3 && ++steps == needed) return static_cast<float>((f - 1) * frame);
  }
  return static_cast<float>(distance / kMuzzleVelocity);
}

// Degrees between two look angles, across the view.
float apart(vec2 d, float pitch) { return std::hypot(d.x * std::cos(glm::radians(pitch)), d.y); }

}  // namespace

void lift(int finger) {
  InputSystem& in = InputSystem::current();
  // A lost focus or the end of a full-screen ad may have cancelled the finger already.
  if (in.fingerFed(finger)) in.touchUp(finger);
}

bool tapButton(const std::string& name, int finger) {
  GameObject* go = GameObject::find(name);
  const engine::UiRect* rect = go ? go->getComponent<engine::UiRect>() : nullptr;
  if (!rect) return false;
  const engine::Rect r = rect->screenRect();
  InputSystem& in = InputSystem::current();
  in.touchDown(finger, vec2(r.x + r.width * 0.5f, r.y + r.height * 0.5f));
  in.touchUp(finger);  // the input gives the lift a frame of its own
  return true;
}

std::string describe(const LevelResult& r) {
  char shots[40];
  if (r.bullets < 0)
    std::snprintf(shots, sizeof shots, "bursts %-4d", r.shots);
  else
    std::snprintf(shots, sizeof shots, "shots %2d/%-2d", r.shots, r.bullets);
  char line[200];
  std::snprintf(line, sizeof line, "level %2d  mode %d  %-4s  %s  targets %2d/%-2d  game %5.1f s  wall %.2f s", r.level,
                r.mode, r.won ? "won" : "lost", shots, r.targetsHit, r.targets, r.gameSeconds, r.wallSeconds);
  std::string out = line;
  if (!r.gaveUp.empty()) out += "  (" + r.gaveUp + ")";
  return out;
}

LevelPlayer::LevelPlayer(int level) {
  result_.level = level;
  wallStart_ = wallNow();
}

LevelPlayer::~LevelPlayer() { releaseAll(); }

void LevelPlayer::releaseAll() {
  InputSystem& in = InputSystem::current();
  if (fingerDown_) lift(kFinger);
  if (firing_) lift(kFireFinger);
  firing_ = false;
  if (breathHeld_) in.keyUp(engine::Key::LeftShift);
  fingerDown_ = breathHeld_ = false;
  // A stroke or an aim cut short starts again from the choice of target.
  if (phase_ == Phase::Calibrate || phase_ == Phase::Turn || phase_ == Phase::Aim) {
    phase_ = phase_ == Phase::Calibrate ? Phase::Calibrate : Phase::Choose;
    frames_ = 0;
  }
}

bool LevelPlayer::ended() const {
  const GameDialogs_LS6* d = GameDialogs_LS6::instance.get();
  return d && (shown(d->successPanel) || shown(d->failedPanel));
}

int LevelPlayer::hitsSoFar() const {
  int hits = 0;
  if (const ObjectiveHandler* o = ObjectiveHandler::instance.get(); o && o->Started)
    hits += std::max(0, initialKills_ - o->Enemies);
  if (const LevelManger* l = LevelManger::Inatance.get()) hits += l->countArcherTargetHit;
  return hits;
}

void LevelPlayer::finish(bool won, std::string why) {
  releaseAll();
  result_.won = won;
  result_.gaveUp = std::move(why);
  result_.mode = ModeWiseLvlSelection::currentMode;
  result_.targetsHit = std::min(result_.targets, hitsSoFar());
  if (won) result_.targetsHit = result_.targets;
  result_.gameSeconds = playedAt_ >= 0 ? engine::Time::time() - playedAt_ : 0;
  result_.wallSeconds = wallNow() - wallStart_;
  phase_ = Phase::Done;
}

bool LevelPlayer::tick() {
  if (phase_ == Phase::Done) return false;
  ++frames_;
  // The eyes see the world as the last frame left it.
  engine::Physics::syncTransforms();
  // The rhythm of the frames, in game time: steady headless, uneven in a window.
  const engine::Clock& clock = engine::Engine::current().clock();
  const double frame = std::min(clock.realDelta * clock.timeScale, engine::Clock::kMaxDelta);
  if (frame > 0)
    frameLength_ = frameLength_ <= 0 || std::abs(frame - frameLength_) < 1e-6 ? frame
                                                                            : frameLength_ + (frame - frameLength_) * 0.1;
  const double now = engine::Time::time();
  if (const GameDialogs_LS6* d = GameDialogs_LS6::instance.get(); ended()) {
    finish(shown(d->successPanel));
    return false;
  }
  if (playedAt_ >= 0 && now - playedAt_ > timeLimit_ + patience) {
    finish(false, "no result dialog " + std::to_string(static_cast<int>(patience)) + " s after the countdown");
    return false;
  }
  InputSystem& in = InputSystem::current();
  if (phase_ != Phase::Aim) followScope();
  switch (phase_) {
    case Phase::WaitPlay: {
      if (!tapButton("PlayButton", kFinger)) {
        if (frames_ > 600) finish(false, "no Play control");
        break;
      }
      if (const Gun* g = Gun::instance.get()) result_.bullets = g->Clip;
      if (const auto* t = engine::findObjectOfType<TimeController>()) timeLimit_ = t->timeToCompleteLevel;
      playedAt_ = now;
      go(Phase::WaitStart);
      break;
    }
    case Phase::WaitStart: {
      const ObjectiveHandler* o = ObjectiveHandler::instance.get();
      if (!o || !o->Started || frames_ < 3) break;
      initialKills_ = o->Enemies;
      result_.targets = o->Enemies;
      if (const LevelManger* l = LevelManger::Inatance.get(); l && ModeWiseLvlSelection::currentMode == kArcheryMode) {
        const auto k = static_cast<std::size_t>(result_.level - 1);
        if (k < l->hitArcherTargetLvlWise.size()) result_.targets += l->hitArcherTargetLvlWise[k];
      }
      if (isFlightLevel(result_.level)) result_.bullets = -1;
      go(isFlightLevel(result_.level) ? Phase::Fly : Phase::Calibrate);
      break;
    }
    case Phase::Calibrate:
      // A short stroke, too short to raise the scope; how far the view turned once it has
      // settled says how much a pixel of drag turns it.
      if (frames_ == 1) {
        viewBefore_ = viewAngles();
        in.touchDown(kFinger, centre());
        fingerDown_ = true;
      } else if (frames_ == 2) {
        in.touchMove(kFinger, centre() + kCalibration);
      } else if (frames_ == 3) {
        lift(kFinger);
        fingerDown_ = false;
      } else if (frames_ >= 30) {
        hand_.learn(kCalibration, angleDifference(viewAngles(), viewBefore_));
        go(Phase::Choose);
      }
      break;
    case Phase::Choose:
      choose();
      if (phase_ == Phase::Choose && frames_ > 240) {
        // Nothing to shoot in sight for a while: look further round.
        strokePixels_ = vec2(60.0f / std::max(hand_.gain.x, 1e-3f), 0);
        target_.reset();
        go(Phase::Turn);
      }
      break;
    case Phase::Turn:
      turn();
      break;
    case Phase::Aim:
      aim();
      break;
    case Phase::AfterShot:
      afterShot();
      break;
    case Phase::Fly:
      fly();
      break;
    case Phase::Done:
      break;
  }
  // A new phase counts its frames and time from the next tick.
  if (phaseChanged_) {
    phaseChanged_ = false;
    frames_ = 0;
    phaseStart_ = now;
  }
  return phase_ != Phase::Done;
}

bool LevelPlayer::followScope() {
  if (Gun::Zooming == scoped_) return true;
  // The scope slows the turn: the other state's gain comes back (a first guess: half), and
  // what the view does from then on refines it.
  const vec2 other = otherGain_.x > 0 ? otherGain_ : hand_.gain * (Gun::Zooming ? 0.5f : 2.0f);
  otherGain_ = hand_.gain;
  hand_.gain = other;
  scoped_ = Gun::Zooming;
  return false;
}

void LevelPlayer::go(Phase p) {
  phase_ = p;
  phaseChanged_ = true;
}

void LevelPlayer::choose() {
  const engine::Camera* cam = eye();
  if (!cam) return;
  const vec3 from = cam->transform().position(), forward = cam->transform().forward();
  const std::vector<GameObject*> left = targetsLeft();
  if (left.empty()) return;  // the level is ending, or the next objective is coming
  // The target the last stroke turned towards stays the choice while it can be shot: two
  // targets at the same distance must not take turns.
  std::optional<Sighting> pick;
  if (GameObject* kept = target_.get(); kept && std::count(left.begin(), left.end(), kept) && !skip_.count(kept))
    pick = chooseTarget({kept}, from, forward, 180, skip_);
  if (!pick) pick = chooseTarget(left, from, forward, kInView, skip_);
  if (!pick) pick = chooseTarget(left, from, forward, 180, skip_);
  if (!pick) {
    skip_.clear();  // every target was tried and missed: try them again
    return;
  }
  target_ = pick->target;
  const vec2 error = angleDifference(anglesOf(pick->point - from), viewAngles());
  engine::logDebug("Bot: target " + pick->target->name() + " at " + std::to_string(pick->distance) + " m, " +
                   std::to_string(error.x) + "," + std::to_string(error.y) + " degrees off, view " +
                   std::to_string(viewAngles().x) + "," + std::to_string(viewAngles().y));
  if (apart(error, viewAngles().y) > kNearlyThere) {
    strokePixels_ = hand_.dragFor(error);
    go(Phase::Turn);
    return;
  }
  // Finger down to raise the scope, breath held; the aim follows while the scope comes up.
  InputSystem& in = InputSystem::current();
  finger_ = centre();
  in.touchDown(kFinger, finger_);
  in.keyDown(engine::Key::LeftShift);
  fingerDown_ = breathHeld_ = true;
  hand_.settle();
  tracking_ = false;
  holdStart_ = engine::Time::time();
  go(Phase::Aim);
}

void LevelPlayer::turn() {
  InputSystem& in = InputSystem::current();
  // The stroke stays clear of the screen's edges, where the controls and the HUD lie.
  const vec2 limit = centre() - vec2(150, 120);
  if (frames_ == 1) {
    strokePixels_ = glm::clamp(strokePixels_, -2.0f * limit, 2.0f * limit);
    viewBefore_ = viewAngles();
    strokeStart_ = centre() - strokePixels_ * 0.5f;
    in.touchDown(kFinger, strokeStart_);
    fingerDown_ = true;
  } else if (frames_ == 2) {
    in.touchMove(kFinger, strokeStart_ + strokePixels_);
  } else if (frames_ == 3) {
    lift(kFinger);
    fingerDown_ = false;
  } else if (frames_ >= 20) {
    hand_.learn(strokePixels_, angleDifference(viewAngles(), viewBefore_));
    go(Phase::Choose);
  }
}

void LevelPlayer::aim() {
  const engine::Camera* cam = eye();
  GameObject* target = target_.get();
  const double now = engine::Time::time();
  std::optional<Sighting> s;
  if (cam && target) s = sight(*target, cam->transform().position());
  if (!s) {
    // Gone (broken by a shot through it, or it left): another one, without lifting the finger.
    const std::vector<GameObject*> left = targetsLeft();
    const auto pick = cam ? chooseTarget(left, cam->transform().position(), cam->transform().forward(), kInView, skip_)
                          : std::nullopt;
    if (pick) {
      target_ = pick->target;
      tracking_ = false;
    }
    return;
  }
  const vec3 from = cam->transform().position();
  const float dt = engine::Time::deltaTime();
  // How the target moves, from its own place: the point aimed at may hop to another part of it
  // as things pass in front.
  const vec3 at = target->transform().position();
  const vec3 moved = tracking_ && dt > 0 ? (at - lastPoint_) / dt : vec3(0.0f);
  lastPoint_ = at;
  // What moves in physics steps (a vehicle) moves by 0, 1 or 2 steps in a frame: its speed is
  // taken over a few frames.
  velocity_ = tracking_ ? velocity_ + (moved - velocity_) * 0.25f : moved;
  const vec3 velocity = velocity_;
  const vec3 aimAt =
      leadPoint(s->point, velocity, from, [this](float d) { return strikeDelay(d, frameLength_); });
  const vec2 want = anglesOf(aimAt - from);
  const vec2 drift = tracking_ ? angleDifference(want, lastAngles_) : vec2(0.0f);  // degrees per frame
  lastAngles_ = want;
  const vec2 view = viewAngles();
  const vec2 error = angleDifference(want, view);
  if (tracking_ && followScope()) hand_.observe(angleDifference(view, lastView_));
  lastView_ = view;

  tracking_ = true;

  if (now - holdStart_ > kHoldAtMost + kSteadyAfter) {
    // This one cannot be brought under the crosshair in clear view: try another meanwhile.
    engine::logDebug("Bot: cannot line up " + target->name() + ", trying another");
    skip_.insert(target);
    target_.reset();
    holdStart_ = now - kSteadyAfter;
    return;
  }
  // This frame's drag. A target that keeps moving leaves the easing view behind: the drag
  // leads it by what the easing loses, so that the view arrives, one frame on, where the
  // aim lay when it was taken.
  const vec2 margin(4);
  const vec2 px =
      glm::clamp(hand_.dragFor(error, drift * (1 - hand_.ease) / hand_.ease), vec2(-150), vec2(150));
  const vec2 next = glm::clamp(finger_ + px, margin, 2.0f * centre() - margin);
  InputSystem& in = InputSystem::current();
  in.touchMove(kFinger, next);
  hand_.moved(next - finger_);
  finger_ = next;

  // Lift with this drag when the view, turning with it, meets the target in the coming frame:
  // that is the frame the shot leaves in.
  const Gun* g = Gun::instance.get();
  const bool ready = g && Gun::Zooming && g->gunState == 0 && g->AmmoIn >= 1 && now - holdStart_ > kSteadyAfter &&
                     now > g->timefire + g->FireRate;
  if (!ready) return;
  const vec2 turn = hand_.expectedTurn();
  const float miss = apart(error - turn, view.y);
  // A moving target leaves less room: its lead is a guess of the moment as well as the place.
  const float share = glm::length(velocity) > 0.1f ? 0.25f : 0.5f;
  const float tolerance = std::max(0.005f, glm::degrees(std::atan2(s->radius, s->distance)) * share);
  const vec3 line = directionOf(view + turn);
  const bool clear =
      !bystanderInLine(from, line, s->distance + kSameStretch) && lineOfFireClear(*target, from, line, s->distance);
  if (!clear || (miss >= tolerance && now - holdStart_ < kHoldAtMost)) return;
  engine::logDebug("Bot: fire at " + target->name() + ", off by " + std::to_string(miss) + " of " +
                   std::to_string(tolerance) + " degrees, leading by " + std::to_string(glm::distance(aimAt, s->point)) +
                   " m");
  lift(kFinger);
  fingerDown_ = false;
  ++result_.shots;
  hitsBefore_ = hitsSoFar();
  go(Phase::AfterShot);
}

// Where a finger presses an on-screen control: the middle of the screen points it covers.
vec2 pressPoint(const kits::TouchControl& control) {
  vec2 sum(0.0f);
  int n = 0;
  for (int y = 4; y < engine::Screen::height(); y += 16)
    for (int x = 4; x < engine::Screen::width(); x += 16)
      if (control.covers(vec2(x, y))) {
        sum += vec2(x, y);
        ++n;
      }
  return n > 0 ? sum / static_cast<float>(n) : vec2(-1.0f);
}

void LevelPlayer::fly() {
  auto* pilot = engine::findObjectOfType<kits::PlayerController>();
  kits::FlightSystem* me = pilot ? pilot->getComponent<kits::FlightSystem>() : nullptr;
  InputSystem& in = InputSystem::current();
  if (!me) {
    releaseAll();
    return;
  }
  const vec3 from = me->transform().position(), nose = me->transform().forward();
  // The enemy nearest the nose, by angle weighed with distance; kept until it goes down.
  GameObject* target = target_.get();
  if (!target || !target->activeInHierarchy()) {
    std::vector<GameObject*> enemies = targetsLeft();
    if (enemies.empty()) enemies = GameObject::findGameObjectsWithTag("Enemy");
    float best = 1e9f;
    target = nullptr;
    for (GameObject* e : enemies) {
      if (!e->activeInHierarchy()) continue;
      const vec3 to = e->transform().position() - from;
      const float off = glm::degrees(std::acos(std::clamp(glm::dot(glm::normalize(to), nose), -1.0f, 1.0f)));
      if (const float score = off * 4 + glm::length(to) * 0.1f; score < best) {
        best = score;
        target = e;
      }
    }
    target_ = target;
    tracking_ = false;
    if (!target) return;
  }
  const vec3 at = target->transform().position();
  const float dt = engine::Time::deltaTime();
  const vec3 velocity = tracking_ && dt > 0 ? (at - lastPoint_) / dt : vec3(0.0f);
  lastPoint_ = at;
  tracking_ = true;
  const float range = glm::distance(at, from);
  const vec3 d = glm::normalize(at + velocity * (range / kFlightGunSpeed) - from);
  const vec2 off = angleDifference(anglesOf(d), vec2(me->heading(), me->pitch()));
  const vec2 stick = glm::clamp(vec2(off.x / 12.0f, off.y / 8.0f), vec2(-1), vec2(1));
  if (!fingerDown_) {
    in.touchDown(kFinger, kStickCentre);
    fingerDown_ = true;
  } else {
    in.touchMove(kFinger, kStickCentre + stick * kStickReach);
  }
  // FIRE held while the lead point lies within the target's half-span, seen from here.
  const float aside = glm::degrees(std::acos(std::clamp(glm::dot(d, nose), -1.0f, 1.0f)));
  const bool shoot = range < kFlightRange && aside < std::max(1.0f, glm::degrees(std::atan2(5.0f, range)));
  if (shoot == firing_) return;
  if (fireAt_.x < 0)
    if (const auto* button = engine::findObjectOfType<kits::TouchButton>()) fireAt_ = pressPoint(*button);
  if (fireAt_.x < 0) return;
  if (shoot) {
    in.touchDown(kFireFinger, fireAt_);
    ++result_.shots;
  } else {
    lift(kFireFinger);
  }
  firing_ = shoot;
}

void LevelPlayer::afterShot() {
  InputSystem& in = InputSystem::current();
  if (breathHeld_) {
    in.keyUp(engine::Key::LeftShift);
    breathHeld_ = false;
  }
  // A bullet camera following the shot (when the player has it on) is skipped with a tap.
  if (const auto* follow = engine::findObjectOfType<kits::BulletCamera>(); follow && follow->blocksInput()) {
    if (!fingerDown_) {
      in.touchDown(kFinger, centre());
      in.touchUp(kFinger);
    }
    return;
  }
  // The scope comes down half a second after the shot; the bullet lands well before.
  if (engine::Time::time() - phaseStart_ < 0.6 || bulletInFlight()) return;
  const GameObject* target = target_.get();
  engine::logDebug(std::string("Bot: ") + (hitsSoFar() > hitsBefore_ ? "hit " : "missed ") +
                   (target ? target->name() : std::string("?")));
  if (hitsSoFar() > hitsBefore_) {
    misses_.erase(target);
    target_.reset();
  } else if (target && ++misses_[target] >= 2) {
    skip_.insert(target);
  }
  hand_.settle();
  go(Phase::Choose);
}

}  // namespace bot

namespace {

/// The script's bot of one engine, and the level it plays (its dialogs). It goes when its
/// engine shuts down, so that a bot left holding at the end of a run is neither the next run's
/// nor lifts its finger on an engine already gone.
struct ScriptBot : engine::System {
  std::shared_ptr<bot::LevelPlayer> player;
  engine::Ref<GameDialogs_LS6> playing;
  void shutdown() override { player.reset(); }
};

ScriptBot& scriptBot() { return engine::Engine::current().system<ScriptBot>(); }

}  // namespace

void addBotCommands() {
  // One bot for the script: a "bot" with a time limit leaves it holding still, finger and
  // all, so a screenshot can catch it aiming; the next "bot" goes on from there, unless the
  // level was entered again in between (its dialogs are new): then a fresh bot plays it.
  ScriptRunner::addCommand("bot", [](const ScriptCommand& c, ScriptRunner& r) {
    double seconds = -1;
    if (c.words.size() > 2 || (c.words.size() == 2 && !(parseNumber(c.words[1], seconds) && seconds > 0)))
      return std::string("usage: bot [SECONDS]");
    ScriptBot& seat = scriptBot();
    if (!seat.player || seat.playing.get() != GameDialogs_LS6::instance.get() || !seat.player->tick()) {
      seat.player = std::make_shared<bot::LevelPlayer>(engine::Settings::getInt("CurrentLevel", 0));
      seat.playing = GameDialogs_LS6::instance;
      if (!seat.player->tick()) return std::string("the bot found no level to play");
    }
    const double until = seconds > 0 ? engine::Time::time() + seconds : -1;
    r.waitUntil([until] {
      if (until >= 0 && engine::Time::time() >= until) return true;
      std::shared_ptr<bot::LevelPlayer>& player = scriptBot().player;
      if (player && player->tick()) return false;
      if (player) std::cout << bot::describe(player->result()) << std::endl;
      player.reset();
      return true;
    });
    return std::string();
  });
}

int runBot(const HostOptions& options) {
  HostOptions o = options;
  // Unless told where, the bot plays in a data directory of its own: the player's progress stays as it was.
  std::filesystem::path scratch;
  if (o.dataDir.empty()) {
    scratch = std::filesystem::temp_directory_path() / ("shardshot-bot-" + std::to_string(::getpid()));
    o.dataDir = scratch.string();
  }
  // A run repeats exactly: the random source starts from --seed, or from 1.
  if (!o.seed) o.seed = 1;
  int status = 0;
  {
    engine::Engine engine;
    if (!setupEngine(engine, o)) return 2;
    const double start = wallNow();
    int passed = 0, failed = 0;
    for (int level : o.botLevels) {
      if (quitSignalled()) break;  // SIGTERM or SIGINT: stop after the frame, clean up as usual
      bot::LevelResult r;
      r.level = level;
      if (enterLevelAsPressed(level)) {
        bot::LevelPlayer player(level);
        while (player.tick() && !engine.quitRequested() && !quitSignalled()) engine.runFrame(o.step);
        r = player.result();
      } else {
        r.gaveUp = "no mode holds this level";
      }
      (r.won ? passed : failed) += 1;
      std::cout << bot::describe(r) << std::endl;
      // The console has shown what mattered; a long run keeps no lines in memory.
      engine::Log::clear();
    }
    std::printf("%d passed, %d failed, %.2f s of wall time\n", passed, failed, wallNow() - start);
    std::fflush(stdout);
    engine.shutdown();
    status = failed > 0 ? 1 : 0;
  }
  if (!scratch.empty()) std::filesystem::remove_all(scratch);
  return status;
}

}  // namespace app
