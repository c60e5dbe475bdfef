// Peak resident memory of the game as a player runs it: the host binary, as a child, walks
// the menus and plays a level of every mode (scripts/memory-peak.script), in a 1280 x 720
// window on Mesa's software renderer (SDL's offscreen driver, LP_NUM_THREADS=2 unless set)
// or headless. The figure is the child's maximum resident set size as the kernel counts it
// (what `/usr/bin/time -v` reports): counter "peak_MB", in MiB, the median of the runs, and
// "worst_MB", the highest; the targets are 150 in the window and 40 headless.
//
// The window's figure is the worst case a player meets, made the same from run to run:
// - Mesa's on-disk shader cache is the child's own and starts empty, as on a fresh machine
//   (a run that fills the cache peaks a few MB higher than one that finds it filled, and the
//   one cache of the user's account is shared by everything else run under it);
// - the 3D view is drawn at full resolution throughout, as on a machine fast enough to keep
//   it there (the adaptive scale follows the machine's load, and its target's size with it:
//   5 MB between half and full resolution at 1280 x 720).
// A window run takes about 110 s of wall time, a headless one 1 s.
//   build/bench/app/bench_app_memory --benchmark_filter=Window

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

// Runs the host over the script; the child's peak resident memory in MiB, or < 0 when it
// did not run to a clean end.
double peakOfRun(bool headless, std::string& error) {
  namespace fs = std::filesystem;
  const fs::path data = fs::temp_directory_path() / ("shardshot-memory-bench-" + std::to_string(::getpid()));
  fs::remove_all(data);
  fs::create_directories(data);
  const std::string source = SHARDSHOT_SOURCE_DIR;
  std::vector<std::string> args = {SHARDSHOT_EXE, "--data-dir", data.string(), "--profile",
                                   source + "/assets/profiles/no-ads.json", "--script",
                                   source + "/scripts/memory-peak.script"};
  if (headless) {
    args.push_back("--headless");
  } else {
    args.insert(args.end(), {"--render-scale", "1"});
    const fs::path shaders = data / "mesa-shader-cache";
    fs::create_directories(shaders);
    setenv("MESA_SHADER_CACHE_DIR", shaders.c_str(), 1);
  }
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
  setenv("LP_NUM_THREADS", "2", 0);
  // The child's console goes nowhere: only its memory is wanted here.
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&files);
  double peak = -1;
  if (spawned != 0) {
    error = std::string("cannot start ") + SHARDSHOT_EXE;
  } else {
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0)
      peak = static_cast<double>(usage.ru_maxrss) / 1024;  // the kernel counts KiB
    else
      error = "the game did not finish the script cleanly (status " + std::to_string(status) + ")";
  }
  fs::remove_all(data);
  return peak;
}

void BM_PeakMemory(benchmark::State& state, bool headless) {
  std::vector<double> peaks;
  for (auto _ : state) {
    std::string error;
    const double peak = peakOfRun(headless, error);
    if (peak < 0) return state.SkipWithError(error.c_str());
    peaks.push_back(peak);
  }
  std::sort(peaks.begin(), peaks.end());
  state.counters["peak_MB"] = peaks[peaks.size() / 2];
  state.counters["worst_MB"] = peaks.back();
}

BENCHMARK_CAPTURE(BM_PeakMemory, Window, false)->Iterations(3)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_PeakMemory, Headless, true)->Iterations(3)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
