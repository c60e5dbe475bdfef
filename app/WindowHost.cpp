#include "app/WindowHost.h"

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <optional>

#include "app/Host.h"
#include "app/Assets.h"
#include "app/QuitSignals.h"
#include "app/Script.h"
#include "app/WindowSession.h"
#include "sdk/adsim/AdSim.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/OpenAlBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/Paths.h"
#include "engine/render/RenderSystem.h"
#include "game/scenes/GamePlayFeel.h"
#include "game/scenes/RenderSetting.h"

namespace app {
namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); }

}  // namespace

void addWindowCommands() {
  ScriptRunner::addCommand("screenshot", [](const ScriptCommand& c, ScriptRunner& runner) {
    if (c.words.size() != 2) return std::string("usage: screenshot FILE");
    engine::Engine::current().system<engine::RenderSystem>().requestScreenshot(c.words[1]);
    runner.waitFrames(1);  // the picture is read at the end of the next frame's drawing
    return std::string();
  });
}

int runWindowed(const HostOptions& o) {
  const auto started = Clock::now();
  installQuitSignals();  // before SDL starts, so that SIGTERM and SIGINT save as a close does
  if (!useAssets(o.assetsDir)) return 2;  // before the window: one message, whatever the display
  WindowConfig config;
  config.width = o.width;
  config.height = o.height;
  config.fullscreen = o.fullscreen;
  std::string error;
  auto window = WindowSession::open(config, error);
  if (!window) {
    std::cerr << "shardshot: " << error << "\n";
    return 3;
  }
  int status = 0;
  {
    engine::Engine engine;
    if (!setupEngine(engine, o)) return 2;
    engine::log("Window: " + std::to_string(config.width) + "x" + std::to_string(config.height) + ", OpenGL " +
                window->glDescription());
    window->setIcon(engine::Paths::assetsDir() + "/icon.png");
    if (!window->attach(engine)) {
      std::cerr << "shardshot: the OpenGL renderer does not start (see the log)\n";
      return 3;
    }
    if (auto audio = engine::makeOpenAlBackend()) engine.system<engine::AudioSystem>().setBackend(std::move(audio));
    // In a window a link goes to the desktop's browser; headless runs only record it.
    engine::Application::setLinkOpener([](const std::string& url) { engine::Application::spawnDesktopOpener(url); });
    // A player closes a full-screen ad, as on a phone; headless runs let it close by itself.
    sdk::adsim::setDefaultCloseAfter(-1);
    // A player in a window sees the bullet camera unless they turned it off; headless runs do not.
    AimingSettings::bulletCameraByDefault = true;
    std::optional<ScriptRunner> script;
    if (!o.script.empty()) {
      script = ScriptRunner::fromFile(o.script, error);
      if (!script) {
        std::cerr << "shardshot: " << error << "\n";
        window->detach(engine);
        return 2;
      }
    }
    if (!loadStartScene(engine, o)) {
      window->detach(engine);
      return 2;
    }
    // The 3D view's resolution: the player's choice (adaptive unless they chose Sharp, to the
    // scale's own budget), or the fixed scale asked for.
    auto& render = engine.system<engine::RenderSystem>();
    RenderSetting::hostScale = static_cast<float>(o.renderScale);
    RenderSetting::apply(render);
    std::ofstream frameTimes;
    if (!o.frameTimes.empty()) {
      frameTimes.open(o.frameTimes, std::ios::trunc);
      if (!frameTimes) engine::logWarning("Window: cannot write the frame times to \"" + o.frameTimes + "\"");
    }
    bool firstFrame = true, screenshotAsked = false;
    auto last = Clock::now();
    for (;;) {
      const auto frameStart = Clock::now();
      if (!window->pumpEvents(engine) || engine.quitRequested() || quitSignalled()) break;
      if (o.runFor >= 0 && engine.clock().realTime + 1e-9 >= o.runFor) {
        // The frame that reaches --run-for draws once more, for the screenshot.
        if (o.screenshot.empty() || screenshotAsked) break;
        engine.system<engine::RenderSystem>().requestScreenshot(o.screenshot);
        screenshotAsked = true;
      }
      if (script && !screenshotAsked && !script->beforeFrame()) {
        if (script->failed()) {
          std::cerr << "shardshot: script " << o.script << " failed at " << script->failure() << "\n";
          status = 1;
        }
        break;
      }
      const auto now = Clock::now();
      const double dt = firstFrame ? 1.0 / 60.0 : std::chrono::duration<double>(now - last).count();
      last = now;
      engine.runFrame(dt);
      window->present();
      // The whole turn of the loop, events to presented picture: what the player waits for.
      const double took = msSince(frameStart);
      render.frameTook(took);
      if (frameTimes) frameTimes << took << '\n';
      if (firstFrame) {
        engine::log("Window: first frame after " + std::to_string(static_cast<int>(msSince(started))) + " ms");
        firstFrame = false;
      }
    }
    // Quit in order: scenes leave and settings save, then the GL objects go while the context lives.
    engine.shutdown();
    window->detach(engine);
  }
  return status;
}

}  // namespace app
