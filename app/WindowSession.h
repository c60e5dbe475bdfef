#pragma once
// An SDL2 window with an OpenGL 3.3 core context, and the translation of its events into
// the engine's input feed. The windowed host and the render benchmark share it.

#include <cstdint>
#include <memory>
#include <string>

namespace engine {
class Engine;
}

namespace app {

struct WindowConfig {
  std::string title = "Shardshot";
  int width = 1280, height = 720;
  bool fullscreen = false;
  bool vsync = true;
};

class WindowSession {
 public:
  ~WindowSession();
  /// Opens the window and its context; nullptr with `error` set when there is no window or no GL 3.3.
  static std::unique_ptr<WindowSession> open(const WindowConfig& config, std::string& error);

  /// Installs the OpenGL renderer (and sets the screen size) in the current engine; false when its shaders fail.
  bool attach(engine::Engine& engine);
  /// Puts the null renderer back (call before the engine goes, while the context lives).
  void detach(engine::Engine& engine);
  /// Feeds the waiting events to the engine's input; false once the window was closed.
  bool pumpEvents(engine::Engine& engine);
  /// Shows the finished frame.
  void present();
  void toggleFullscreen();
  /// Gives the window the picture of a PNG file as its icon (taskbars, window switchers);
  /// a file that cannot be read leaves the desktop's default, with a log line.
  void setIcon(const std::string& pngPath);
  /// The drawable size in pixels.
  void drawableSize(int& w, int& h) const;
  /// What the context is ("4.5 (Core Profile) Mesa ..., llvmpipe").
  const std::string& glDescription() const { return glDescription_; }

 private:
  WindowSession() = default;
  struct Sdl;
  std::unique_ptr<Sdl> sdl_;
  std::string glDescription_;
  bool fullscreen_ = false;
  bool relativeMouse_ = false;
  bool offscreen_ = false;
  void* frameFence_ = nullptr;  // the last presented frame's, offscreen
};

}  // namespace app
