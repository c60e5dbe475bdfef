#include "engine/render/gl/GlMemory.h"

#include <malloc.h>
#include <sys/mman.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "engine/render/gl/GlRenderer.h"

namespace engine {
namespace {

bool softwareRenderer() {
  static const bool software = [] {
    const std::string r = currentGlInfo().renderer;
    return r.find("llvmpipe") != std::string::npos || r.find("softpipe") != std::string::npos;
  }();
  return software;
}

// The code pages of the compiler library (read-only, executable, backed by its file).
void dropCompilerCode() {
  std::ifstream maps("/proc/self/maps");
  std::string line;
  while (std::getline(maps, line)) {
    if (line.find("libLLVM") == std::string::npos) continue;
    unsigned long from = 0, to = 0;
    char perms[5] = {};
    if (std::sscanf(line.c_str(), "%lx-%lx %4s", &from, &to, perms) != 3 || std::string(perms) != "r-xp") continue;
    madvise(reinterpret_cast<void*>(from), to - from, MADV_DONTNEED);
  }
}

}  // namespace

void trimRendererMemory() {
  if (softwareRenderer()) dropCompilerCode();
  malloc_trim(0);
}

}  // namespace engine
