// Peak resident memory of the game as a player runs it: the host binary, as a child, walks
// the menus and plays a level of every mode (scripts/memory-peak.script), in a 1280 x 720
// window on Mesa's software renderer (SDL's offscreen driver, LP_NUM_THREADS=2 unless set)
// or headless. The figure is the child's maximum resident set size as the kernel counts it
// (what `/usr/bin/time -v` reports): counter "peak_MB", in MiB; the targets are 150 in the
// window and 40 headless. A window run takes about 100 s of wall time, a headless one 1 s.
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
  if (headless) args.push_back("--headless");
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
  double worst = 0;
  for (auto _ : state) {
    std::string error;
    const double peak = peakOfRun(headless, error);
    if (peak < 0) return state.SkipWithError(error.c_str());
    worst = std::max(worst, peak);
  }
  state.counters["peak_MB"] = worst;
}

BENCHMARK_CAPTURE(BM_PeakMemory, Window, false)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_PeakMemory, Headless, true)->Iterations(3)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
