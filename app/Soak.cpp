#include "app/Soak.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <random>
#include <string>

#include "app/Bot.h"
#include "app/Host.h"
#include "app/QuitSignals.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Screen.h"
#include "engine/platform/Application.h"
#include "game/gameplay/GameDialogs_LS6.h"
#include "game/scenes/LevelData.h"
#include "game/scenes/LevelEntrance.h"

namespace app {
namespace {

using engine::vec2;

constexpr int kNoiseFinger = 9;       // the random taps and drags, apart from the bot's finger
constexpr int kButtonFinger = 8;      // presses of the soak's own buttons
constexpr double kFlatMb = 4;         // growth after the first pass still counted as flat

double wallNow() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Resident memory of this process now and at its peak, in megabytes (Linux /proc).
struct Memory {
  double now = 0, peak = 0;
};
Memory residentMemory() {
  Memory m;
  std::ifstream in("/proc/self/status");
  std::string key;
  double kb = 0;
  while (in >> key) {
    if (key == "VmRSS:" && in >> kb) m.now = kb / 1024;
    else if (key == "VmHWM:" && in >> kb) m.peak = kb / 1024;
  }
  return m;
}

class Soak {
 public:
  Soak(engine::Engine& engine, const HostOptions& o) : engine_(engine), o_(o), random_(o.seed.value_or(1)) {
    deadline_ = wallNow() + o.soak;
  }

  int run() {
    for (int level = 1; !over(); level = level % 50 + 1) {
      round(level);
      collectLog();
      if (level == 50 && !firstPass_) {
        firstPass_ = true;
        afterFirstPass_ = residentMemory();
      }
    }
    return report();
  }

 private:
  // SIGTERM or SIGINT ends the soak as the time does: with its report.
  bool over() const { return wallNow() >= deadline_ || engine_.quitRequested() || quitSignalled(); }

  // One frame, with now and then a random tap or a short drag somewhere on the screen.
  void frame() {
    engine::InputSystem& in = engine::InputSystem::current();
    if (dragLeft_ > 0) {
      dragAt_ += dragStep_;
      in.touchMove(kNoiseFinger, dragAt_);
      if (--dragLeft_ == 0) bot::lift(kNoiseFinger);
    } else if (noise_) {
      const vec2 screen(static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height()));
      std::uniform_real_distribution<float> x(0, screen.x), y(0, screen.y), chance(0, 1);
      const float roll = chance(random_);
      if (roll < 1.0f / 150) {
        const vec2 at(x(random_), y(random_));
        in.touchDown(kNoiseFinger, at);
        in.touchUp(kNoiseFinger);
      } else if (roll < 1.0f / 100) {
        dragAt_ = vec2(x(random_), y(random_));
        dragStep_ = (vec2(x(random_), y(random_)) - dragAt_) / 6.0f;
        dragLeft_ = 6;
        in.touchDown(kNoiseFinger, dragAt_);
      }
    }
    engine_.runFrame(o_.step);
  }

  void frames(int n) {
    for (int i = 0; i < n && !over(); ++i) frame();
  }

  void press(const std::string& button) {
    if (!bot::tapButton(button, kButtonFinger)) return;
    frames(3);
  }

  // Walks from the start-up scene to the level by the menus' forward controls, as a player
  // does: consent, Play, the level's mode, Next, the level's button, the weapon screen's Play;
  // now and then back a step or two on the way. False when the way ends short of the level
  // (a level still locked).
  bool throughMenus(int level) {
    const int mode = LevelData::shared().modeOf(level).first;
    // The furthest step first: on each screen the control that leads on.
    const std::vector<std::string> forward = {"Level" + std::to_string(level), "NextButton",
                                              "ModeButton" + std::to_string(mode), "PlayButton", "AgreeButton",
                                              "AcceptPrivacy", "CoinsLowOk"};
    // Every fourth round also goes back from the level panel and from the mode panel once.
    std::vector<std::string> back;
    if (rounds_ % 4 == 3) back = {"LevelsBackButton", "BackButton"};
    engine_.scenes().loadNow(0);
    for (int look = 0; look < 120 && !over(); ++look) {
      if (engine_.scenes().activeName() == "GamePlay_LS6") return true;
      if (!back.empty() && bot::tapButton(back.front(), kButtonFinger)) {
        back.erase(back.begin());
        frames(15);
        continue;
      }
      for (const std::string& name : forward)
        if (bot::tapButton(name, kButtonFinger)) break;
      frames(15);
    }
    return false;
  }

  void round(int level) {
    noise_ = false;
    if (!throughMenus(level)) {
      ++pressed_;
      if (over() || !enterLevelAsPressed(level)) return;
    }

    // The level, played by the bot through the noise, with a pause on the way.
    noise_ = true;
    bot::LevelPlayer player(level);
    int frame = 0;
    const int pauseAt = 120 + static_cast<int>(random_() % 600);
    while (!over() && player.tick()) {
      this->frame();
      if (++frame == pauseAt) {
        player.releaseAll();
        press("PauseBtn");
        frames(30);
        press("ResumeBtn");
      }
    }
    ++played_;
    player.result().won ? ++won_ : ++lost_;
    noise_ = false;
    frames(10);

    // On from the result in turn: the next level, the same again, or the main menu.
    switch (rounds_++ % 3) {
      case 0:
        press(player.result().won ? "NextBtn" : "RestartBtn");
        frames(90);
        break;
      case 1:
        press("RestartBtn");
        frames(90);
        press("PlayButton");
        frames(60);
        press("PauseBtn");
        press("MainMenuBtn");
        frames(30);
        break;
      default:
        press("MainMenuBtn");
        frames(30);
        break;
    }
  }

  // The warnings and errors since the last look, counted; the in-memory log is emptied so a
  // long soak does not keep every line.
  void collectLog() {
    const std::vector<std::string>& lines = engine::Log::lines();
    const std::vector<engine::LogLevel>& levels = engine::Log::levels();
    for (std::size_t i = 0; i < lines.size() && i < levels.size(); ++i)
      if (levels[i] >= engine::LogLevel::warning) {
        ++problems_[lines[i]];
        if (levels[i] == engine::LogLevel::error) ++errors_;
      }
    engine::Log::clear();
    engine::Application::clearOpenedLinks();
  }

  int report() {
    collectLog();
    const Memory end = residentMemory();
    std::printf("soak: %d levels played (%d won, %d lost; %d reached through the menus, %d still locked there and pressed) in %.0f s\n",
                played_, won_, lost_, played_ - pressed_, pressed_, o_.soak);
    if (firstPass_)
      std::printf("memory: %.1f MB resident after the first pass over the levels, %.1f MB at the end (peak %.1f MB)\n",
                  afterFirstPass_.now, end.now, end.peak);
    else
      std::printf("memory: %.1f MB resident at the end (peak %.1f MB); the first pass over the levels did not finish\n",
                  end.now, end.peak);
    std::printf("%zu distinct warning and error lines, %d errors\n", problems_.size(), errors_);
    for (const auto& [line, count] : problems_) std::printf("  %5d x %s\n", count, line.c_str());
    std::fflush(stdout);
    if (firstPass_) {
      const double grew = end.now - afterFirstPass_.now;
      std::printf("memory %s: %+.1f MB after the first pass, %.1f KB a level\n", grew <= kFlatMb ? "flat" : "NOT flat",
                  grew, grew * 1024 / std::max(1, played_ - 50));
    }
    return errors_ > 0 ? 1 : 0;
  }

  engine::Engine& engine_;
  const HostOptions& o_;
  std::mt19937 random_;
  double deadline_ = 0;
  bool noise_ = false;
  int dragLeft_ = 0;
  vec2 dragAt_{0.0f}, dragStep_{0.0f};
  int played_ = 0, won_ = 0, lost_ = 0, rounds_ = 0, errors_ = 0, pressed_ = 0;
  bool firstPass_ = false;
  Memory afterFirstPass_;
  std::map<std::string, int> problems_;
};

}  // namespace

int runSoak(const HostOptions& options) {
  HostOptions o = options;
  // The soak plays in a data directory of its own unless told where.
  std::filesystem::path scratch;
  if (o.dataDir.empty()) {
    scratch = std::filesystem::temp_directory_path() / ("shardshot-soak-" + std::to_string(::getpid()));
    o.dataDir = scratch.string();
  }
  if (!o.seed) o.seed = 1;
  int status = 0;
  {
    engine::Engine engine;
    if (!setupEngine(engine, o)) return 2;
    // The console shows what the soak reports, not every line as it comes.
    engine::Log::setEcho(false);
    status = Soak(engine, o).run();
    engine.shutdown();
  }
  if (!scratch.empty()) std::filesystem::remove_all(scratch);
  return status;
}

}  // namespace app
