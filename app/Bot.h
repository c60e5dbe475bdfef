#pragma once
// A bot that plays levels as a person does, by touches and keys alone: it taps Play, looks
// for the targets the level asks for (only those in front of it and in clear view), turns
// towards the nearest with short drags, holds a finger down to raise the scope and Shift to
// hold its breath, drags the crosshair onto the target with closed-loop corrections (leading
// a moving one), and lifts the finger to fire; until the level's result dialog shows.

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/BotAim.h"
#include "app/HostOptions.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
}

namespace app {

/// Global level numbers from text such as "1-50", "31,39" or "1-5,46"; false with `error` set on bad text.
bool parseLevelList(const std::string& text, std::vector<int>& levels, std::string& error);

namespace bot {

struct LevelResult {
  int level = 0;
  int mode = 0;
  bool won = false;
  /// Shots of the rifle, or bursts of a flight's guns.
  int shots = 0;
  /// The level's bullets; -1 in a flight, whose guns the level does not count.
  int bullets = 0;
  int targetsHit = 0;
  int targets = 0;
  double gameSeconds = 0;
  double wallSeconds = 0;
  /// Why the bot stopped without a result dialog, or empty.
  std::string gaveUp;
};

/// Lifts the finger if it is down (a scene change may have taken it away).
void lift(int finger);

/// Taps the middle of the active button (or other UI element) of this name, as a finger would;
/// false when there is none on screen.
bool tapButton(const std::string& name, int finger);

/// One line of the bot's report: level, mode, result, shots of bullets, targets, game and wall time.
std::string describe(const LevelResult& r);

/// Plays the level whose gameplay scene is loaded. Call tick() before every frame.
class LevelPlayer {
 public:
  explicit LevelPlayer(int level);
  ~LevelPlayer();

  /// Feeds this frame's input. False once the level has ended (its result dialog is up) or the bot gave up.
  bool tick();
  const LevelResult& result() const { return result_; }

  /// Game seconds past the level's countdown after which the bot stops waiting for a result.
  double patience = 20;
  /// Lifts every finger and key the bot holds (also done when it stops).
  void releaseAll();

 private:
  enum class Phase { WaitPlay, WaitStart, Calibrate, Choose, Turn, Aim, AfterShot, Fly, Done };

  void finish(bool won, std::string why = {});
  /// Takes the gain of the scope's state; false when it has just changed.
  bool followScope();
  /// Moves to phase `p` at the end of this tick.
  void go(Phase p);
  void choose();
  void turn();
  void aim();
  void afterShot();
  /// A flight level: one finger on the stick keeps an enemy in the sight, another holds FIRE.
  void fly();
  bool ended() const;
  int hitsSoFar() const;

  Phase phase_ = Phase::WaitPlay;
  LevelResult result_;
  Hand hand_;
  int frames_ = 0;          // frames spent in the current phase
  double phaseStart_ = 0;   // game time the current phase began
  double playedAt_ = -1;    // game time of the Play tap
  double wallStart_ = 0;
  double timeLimit_ = 0;
  double frameLength_ = 0;  // game seconds a frame lasts, on average
  bool fingerDown_ = false;
  bool breathHeld_ = false;
  engine::vec2 finger_{0.0f};
  engine::vec2 strokeStart_{0.0f};
  engine::vec2 strokePixels_{0.0f};
  engine::vec2 viewBefore_{0.0f};
  engine::Ref<engine::GameObject> target_;
  engine::vec3 lastPoint_{0.0f};
  engine::vec3 velocity_{0.0f};
  engine::vec2 lastAngles_{0.0f};
  bool tracking_ = false;
  engine::vec2 lastView_{0.0f};
  bool scoped_ = false;
  engine::vec2 otherGain_{0.0f};  // the gain of the other scope state, once known
  int hitsBefore_ = 0;
  int initialKills_ = 0;
  bool phaseChanged_ = false;
  double holdStart_ = 0;
  std::map<const engine::GameObject*, int> misses_;
  bool firing_ = false;
  engine::vec2 fireAt_{-1.0f};
  std::set<const engine::GameObject*> skip_;
};

}  // namespace bot

/// Adds the script command "bot [SECONDS]": the bot plays the loaded level to its result, or
/// for at most SECONDS of game time and then holds still (the next "bot" goes on from there).
void addBotCommands();

/// Runs the bot headless over `options.botLevels`, one line per level and a summary; 0 when every level was won.
int runBot(const HostOptions& options);

}  // namespace app
