#pragma once
// The OpenGL 3.3 core back end of the render system. Make it with a GL context current;
// it draws into the default framebuffer and must be destroyed while that context is still current.

#include <memory>
#include <string>

#include "engine/render/RenderBackend.h"

namespace engine {

/// What the current GL context is.
struct GlInfo {
  int major = 0, minor = 0;
  bool core = false;
  std::string version, renderer;
};

/// The current context's version and renderer (zeros when there is none).
GlInfo currentGlInfo();
/// Waits until the GL context has finished every command given so far.
void finishGl();
/// The GL back end for the current context; nullptr (with a log line) when its shaders do not build.
std::unique_ptr<RenderBackend> makeGlRenderer();

}  // namespace engine
