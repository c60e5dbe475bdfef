#pragma once
// What draws a frame. The render system hands each frame to one back end: the null back
// end headless (it only counts, or records what each camera would draw when asked), the
// OpenGL back end in the window.

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class RenderSystem;

class RenderBackend {
 public:
  virtual ~RenderBackend() = default;
  virtual std::string name() const = 0;
  /// Phase 7, before the overlay callbacks: every enabled camera in depth order, then the UI canvases.
  virtual void drawScene(RenderSystem& scene) = 0;
  /// After the overlay callbacks: the overlay's records, above everything.
  virtual void drawOverlay(RenderSystem& scene) = 0;
  /// A newly built scene is about to be drawn for the first time: what the back end made for
  /// the scenes before it and this one does not draw with can go.
  virtual void sceneChanged(const RenderSystem& scene) { (void)scene; }
  /// Reads the finished picture as RGBA8, bottom row first; false when there is no picture.
  virtual bool readPixels(int& width, int& height, std::vector<std::uint8_t>& rgba) {
    (void)width, (void)height, (void)rgba;
    return false;
  }
};

}  // namespace engine
