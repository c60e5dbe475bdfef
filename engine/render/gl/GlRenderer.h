#pragma once
// The OpenGL 3.3 core back end of the render system. Make it with a GL context current;
// it draws into the default framebuffer (which needs no depth buffer: the 3D view has a target
// of its own) and must be destroyed while that context is still current.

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
/// Ends a frame's commands and waits until the frame before it has been drawn, so that one
/// frame is drawn while the next is prepared, as a swap chain of two buffers lets a GPU do.
/// `previous` is what the last call returned (null at first); pass the result to the next call
/// and, at the end, to dropFrameFence while the context is still current.
void* fenceFrame(void* previous);
void dropFrameFence(void* fence);
/// The GL back end for the current context; nullptr (with a log line) when its shaders do not build.
std::unique_ptr<RenderBackend> makeGlRenderer();

}  // namespace engine
