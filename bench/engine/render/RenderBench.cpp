// The renderer in a real window: frames per second for 2,000 lit shapes under a UI at
// 1280 x 720, and the time from nothing to the first frame of the demo scene on screen.
// The shapes are drawn at full resolution ("adaptive" 0), and also as the game's window
// draws (1): each frame's time, events to presented picture, fed to the adaptive render
// scale of the 3D view with the game's budget, so the figure is what a player would see;
// the counter "scale" is where it settled; "draws", "tris" and "verts" count the mesh draws,
// triangles and vertices of the last frame, "work_ms" the CPU time of the whole process per
// frame (the work a frame costs, which other programs on the machine change less). Run it with SDL_VIDEODRIVER=offscreen (set here
// when unset), taskset -c 0,1 and LP_NUM_THREADS=2 for Mesa's software renderer on two
// cores; SHARDSHOT_BENCH_SHOT=DIR writes a PNG of the last frame of each scene.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>

#include "app/DemoScene.h"
#include "app/WindowSession.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"

namespace {

using namespace engine;

// CPU time of the whole process (the game and the renderer's threads), in milliseconds.
double processCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

void useOffscreenDriver() {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  Log::setEcho(false);
}

std::unique_ptr<app::WindowSession> openWindow() {
  app::WindowConfig c;
  c.vsync = false;
  std::string error;
  auto w = app::WindowSession::open(c, error);
  if (!w) std::fprintf(stderr, "bench: %s\n", error.c_str());
  return w;
}

void shoot(const char* name) {
  if (const char* dir = std::getenv("SHARDSHOT_BENCH_SHOT"))
    Engine::current().system<RenderSystem>().requestScreenshot(std::string(dir) + "/" + name + ".png");
}

// A field of 2,000 shapes (boxes, spheres, cylinders, bottles; some glass) under a sun,
// with a sky and fog, and a UI of panels, texts and a button over it.
int gShapeMix = 1;  // 0: boxes only; 1: boxes, spheres, cylinders and bottles

void buildField(engine::Scene&) {
  Sky::applyPreset("clear_day");
  Sky::fog().enabled = true;
  Sky::fog().density = 0.01f;
  GameObject* cam = GameObject::create("Main Camera");
  cam->setTag("MainCamera");
  cam->transform().setPosition({0, 9, -32});
  cam->transform().lookAt({0, 0, 10});
  cam->addComponent<Camera>();
  GameObject* sun = GameObject::create("Sun");
  sun->transform().setEulerAngles({45, -30, 0});
  sun->addComponent<Light>();
  GameObject* ground = GameObject::create("Ground");
  ground->addComponent<MeshRenderer>(Mesh::plane(200, 200), Material::makeLit({0.4f, 0.55f, 0.3f, 1}));
  // Low-poly shapes as a phone game uses them: 12 to 150 triangles each.
  const MeshRef meshes[4] = {Mesh::box(), Mesh::sphere(0.5f, 10, 6), Mesh::cylinder(0.5f, 1, 10), Mesh::bottle(0.8f, 0.15f, 8)};
  for (int i = 0; i < 2000; ++i) {
    const int gx = i % 50, gz = i / 50;
    GameObject* go = GameObject::create("Shape");
    go->transform().setPosition({(gx - 24.5f) * 1.6f, 0.5f, gz * 1.6f});
    go->transform().setEulerAngles({0, static_cast<float>(i * 37 % 360), 0});
    const Color c{0.3f + 0.7f * static_cast<float>(gx) / 50, 0.4f, 0.3f + 0.7f * static_cast<float>(gz) / 40, 1};
    const bool glass = i % 10 == 3;
    go->addComponent<MeshRenderer>(meshes[gShapeMix ? i % 4 : 0], glass ? Material::makeGlass({c.r, c.g, c.b, 0.5f}) : Material::makeLit(c));
  }
  GameObject* canvasObj = GameObject::create("Canvas");
  canvasObj->addComponent<Canvas>();
  for (int i = 0; i < 6; ++i) {
    GameObject* panel = GameObject::create("Panel", &canvasObj->transform());
    panel->addComponent<UiRect>()->place({0, 1}, {200, 60}, {120 + 210.0f * i, -40});
    panel->addComponent<Image>()->color = {0, 0, 0, 0.5f};
    GameObject* label = GameObject::create("Label", &panel->transform());
    label->addComponent<UiRect>()->stretchToParent();
    auto* t = label->addComponent<Text>();
    t->text = "Score " + std::to_string(i * 1250);
    t->fontSize = 22;
    t->alignment = TextAnchor::MiddleCenter;
    t->color = Color::white();
  }
  GameObject* button = GameObject::create("Button", &canvasObj->transform());
  button->addComponent<UiRect>()->place({0.5f, 0}, {240, 64}, {0, 70});
  button->addComponent<Image>()->color = {0.9f, 0.4f, 0.1f, 1};
  button->addComponent<Button>();
}

// Frames per second of one scene in the offscreen window; the scene's name names the screenshot.
void measureFrames(benchmark::State& state, const char* shot, void (*registerScene)(engine::SceneManager&),
                   bool adaptive = false) {
  useOffscreenDriver();
  auto window = openWindow();
  if (!window) return state.SkipWithError("no window");
  {
    Engine engine;
    window->attach(engine);
    auto& render = engine.system<RenderSystem>();
    render.adaptiveRenderScale = adaptive;
    registerScene(engine.scenes());
    engine.scenes().loadNow(0);
    const auto frame = [&] {
      const auto start = std::chrono::steady_clock::now();
      window->pumpEvents(engine);
      engine.runFrame(1.0 / 60);
      window->present();
      render.frameTook(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    };
    // Uploads and first-use costs stay out of the measure; the adaptive scale settles.
    for (int i = 0; i < (adaptive ? 120 : 30); ++i) frame();
    const double cpuBefore = processCpuMs();
    for (auto _ : state) frame();
    state.counters["work_ms"] = (processCpuMs() - cpuBefore) / static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["scale"] = render.renderScale;
    const DrawStats& drawn = render.drawStats();
    state.counters["draws"] = static_cast<double>(drawn.draws);
    state.counters["tris"] = static_cast<double>(drawn.triangles);
    state.counters["verts"] = static_cast<double>(drawn.vertices);
    shoot(shot);
    engine.runFrame(1.0 / 60);
    window->detach(engine);
  }
}

void BM_Frame_2000LitShapesAndUi(benchmark::State& state) {
  gShapeMix = static_cast<int>(state.range(0));
  measureFrames(
      state, "field", [](engine::SceneManager& scenes) { scenes.registerScene("Field", buildField); }, state.range(1) != 0);
}
BENCHMARK(BM_Frame_2000LitShapesAndUi)
    ->ArgNames({"mixed", "adaptive"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(300);

void BM_Frame_Demo(benchmark::State& state) { measureFrames(state, "demo", app::registerDemoScene); }
BENCHMARK(BM_Frame_Demo)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(300);

// From nothing (no window, no engine) to the demo scene's first frame presented.
void BM_StartToFirstFrame(benchmark::State& state) {
  useOffscreenDriver();
  for (auto _ : state) {
    auto window = openWindow();
    if (!window) return state.SkipWithError("no window");
    Engine engine;
    window->attach(engine);
    app::registerDemoScene(engine.scenes());
    engine.scenes().loadNow(0);
    engine.runFrame(1.0 / 60);
    window->present();
    window->detach(engine);
  }
}
BENCHMARK(BM_StartToFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace
