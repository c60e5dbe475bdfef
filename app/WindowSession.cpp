/*
 * Ties an SDL window and its OpenGL context to the engine. open builds both and checks the
 * version, attach gives the engine a renderer that draws in that context, and then each turn of
 * the host's loop calls pumpEvents before the frame and present after it. detach has to come
 * before the session is destroyed, since the renderer's GL objects need the live context.
 * Positions reach the InputSystem in drawable pixels with the origin bottom-left, whatever units
 * SDL reports them in.
 */
#include "app/WindowSession.h"

#include <SDL.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <unordered_map>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Screen.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture.h"
#include "engine/render/gl/GlRenderer.h"

namespace app {
namespace {

using engine::Key;

// Letters, digits and function keys are mapped by offset, so Key must list A to Z, Digit0 to
// Digit9 and F1 to F12 in order and without gaps; SDLK_c, for example, gives Key::A + 2. A key not
// listed here gives nothing, and pumpEvents then passes no key on.
std::optional<Key> mapKey(SDL_Keycode k) {
  if (k >= SDLK_a && k <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (k - SDLK_a));
  if (k >= SDLK_0 && k <= SDLK_9) return static_cast<Key>(static_cast<int>(Key::Digit0) + (k - SDLK_0));
  if (k >= SDLK_F1 && k <= SDLK_F12) return static_cast<Key>(static_cast<int>(Key::F1) + (k - SDLK_F1));
  switch (k) {
    case SDLK_UP: return Key::UpArrow;
    case SDLK_DOWN: return Key::DownArrow;
    case SDLK_LEFT: return Key::LeftArrow;
    case SDLK_RIGHT: return Key::RightArrow;
    case SDLK_SPACE: return Key::Space;
    case SDLK_ESCAPE: return Key::Escape;  // the device's back key
    case SDLK_AC_BACK: return Key::Escape;
    case SDLK_RETURN: return Key::Return;
    case SDLK_KP_ENTER: return Key::Return;
    case SDLK_BACKSPACE: return Key::Backspace;
    case SDLK_TAB: return Key::Tab;
    case SDLK_DELETE: return Key::Delete;
    case SDLK_INSERT: return Key::Insert;
    case SDLK_HOME: return Key::Home;
    case SDLK_END: return Key::End;
    case SDLK_PAGEUP: return Key::PageUp;
    case SDLK_PAGEDOWN: return Key::PageDown;
    case SDLK_LSHIFT: return Key::LeftShift;
    case SDLK_RSHIFT: return Key::RightShift;
    case SDLK_LCTRL: return Key::LeftCtrl;
    case SDLK_RCTRL: return Key::RightCtrl;
    case SDLK_LALT: return Key::LeftAlt;
    case SDLK_RALT: return Key::RightAlt;
    case SDLK_MINUS: return Key::Minus;
    case SDLK_EQUALS: return Key::Equals;
    case SDLK_COMMA: return Key::Comma;
    case SDLK_PERIOD: return Key::Period;
    case SDLK_SLASH: return Key::Slash;
    default: return std::nullopt;
  }
}

std::optional<engine::MouseButton> mapButton(Uint8 b) {
  switch (b) {
    case SDL_BUTTON_LEFT: return engine::MouseButton::Left;
    case SDL_BUTTON_RIGHT: return engine::MouseButton::Right;
    case SDL_BUTTON_MIDDLE: return engine::MouseButton::Middle;
    default: return std::nullopt;
  }
}

}  // namespace

struct WindowSession::Sdl {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  // Set only once SDL's video has started, so the destructor does not shut down a subsystem this
  // session never opened.
  bool ownsVideo = false;
  // SDL's finger ids are 64-bit and arbitrary; the engine's are small (0 is the mouse).
  std::unordered_map<SDL_FingerID, int> fingers;
  int nextFinger = 1;
  // Gives a finger its small number. Only a touch down creates one; a move or lift of an unknown
  // finger gets -1 and is skipped. Numbers are not reused while any finger is down: with 1 and 2
  // down and 1 lifted, the next touch is 3.
  int findFinger(SDL_FingerID id, bool create) {
    if (auto it = fingers.find(id); it != fingers.end()) return it->second;
    if (!create) return -1;
    return fingers[id] = nextFinger++;
  }
};

// Takes things down in the reverse order of open: the fence while its context still exists, then
// the context, the window and SDL's video. The parts are tested because a failed open destroys a
// session that is only partly built.
WindowSession::~WindowSession() {
  if (!sdl_) return;
  if (sdl_->context) {
    engine::dropFrameFence(frameFence_);
    SDL_GL_DeleteContext(sdl_->context);
  }
  if (sdl_->window) SDL_DestroyWindow(sdl_->window);
  if (sdl_->ownsVideo) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

// On failure returns null with the reason in error; SDL's text is copied before the partly built
// session goes and cleans up after itself.
std::unique_ptr<WindowSession> WindowSession::open(const WindowConfig& c, std::string& error) {
  std::unique_ptr<WindowSession> s(new WindowSession());
  s->sdl_ = std::make_unique<Sdl>();
  // Touches stay touches: no mouse events made up from them (the mouse is a finger of its own).
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  // The hosts handle SIGTERM and SIGINT themselves (app/QuitSignals.h).
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error = std::string("no window: ") + SDL_GetError();
    return nullptr;
  }
  s->sdl_->ownsVideo = true;
  // These attributes shape the window as well as the context, so they are set before
  // SDL_CreateWindow.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  // No depth or stencil: the 3D view draws into a target of its own, and without them the
  // software renderer copies it and draws the UI on its fast paths.
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (c.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  s->sdl_->window = SDL_CreateWindow(c.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, c.width, c.height, flags);
  if (!s->sdl_->window) {
    error = std::string("no window: ") + SDL_GetError();
    return nullptr;
  }
  s->fullscreen_ = c.fullscreen;
  const char* driver = SDL_GetCurrentVideoDriver();
  s->offscreen_ = driver && std::string_view(driver) == "offscreen";
  s->sdl_->context = SDL_GL_CreateContext(s->sdl_->window);
  if (!s->sdl_->context) {
    error = std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
    return nullptr;
  }
  const engine::GlInfo gl = engine::currentGlInfo();
  // The version is compared as one number: 3.2 gives 32 and is refused, 4.1 gives 41 and passes.
  // It is checked here because asking for a version does not prove what was given.
  if (gl.major * 10 + gl.minor < 33 || !gl.core) {
    error = "OpenGL 3.3 core is needed; this system offers \"" + gl.version + "\"";
    return nullptr;
  }
  s->glDescription_ = gl.version + ", " + gl.renderer;
  // Late swaps tear rather than stall where the driver allows it; else plain vsync.
  if (c.vsync) {
    if (SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
  } else {
    SDL_GL_SetSwapInterval(0);
  }
  return s;
}

bool WindowSession::attach(engine::Engine& engine) {
  int w = 0, h = 0;
  drawableSize(w, h);
  engine::Screen::setSize(w, h);
  auto renderer = engine::makeGlRenderer();
  if (!renderer) return false;
  engine.system<engine::RenderSystem>().setBackend(std::move(renderer));
  engine.system<engine::InputSystem>().mouseAsTouch = true;
  return true;
}

void WindowSession::detach(engine::Engine& engine) {
  // The host also calls this after engine.shutdown(), so the system is looked up and tested rather
  // than assumed to be there.
  if (auto* rs = engine.findSystem<engine::RenderSystem>()) rs->setBackend(nullptr);
}

void WindowSession::drawableSize(int& w, int& h) const { SDL_GL_GetDrawableSize(sdl_->window, &w, &h); }

void WindowSession::setIcon(const std::string& pngPath) {
  std::ifstream in(pngPath, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  engine::TextureRef t;
  if (in && !bytes.empty())
    t = engine::Texture::decode(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), "window icon");
  if (!t) {
    engine::logWarning("Window: no icon at \"" + pngPath + "\"");
    return;
  }
  // Textures keep their bottom row first; a window icon starts at the top.
  const int w = t->width(), h = t->height();
  // Row y goes to row h - 1 - y, at 4 bytes a pixel: in a picture of 32 rows, row 0 becomes row
  // 31. The surface made below borrows this buffer instead of copying it, so rows must outlive the
  // surface.
  std::vector<std::uint8_t> rows(t->pixels().size());
  for (int y = 0; y < h; ++y)
    std::copy_n(t->pixels().begin() + static_cast<std::ptrdiff_t>(y) * w * 4, w * 4,
                rows.begin() + static_cast<std::ptrdiff_t>(h - 1 - y) * w * 4);
  if (SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(rows.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_RGBA32)) {
    SDL_SetWindowIcon(sdl_->window, icon);  // SDL keeps its own copy
    SDL_FreeSurface(icon);
  }
}

void WindowSession::toggleFullscreen() {
  fullscreen_ = !fullscreen_;
  SDL_SetWindowFullscreen(sdl_->window, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

void WindowSession::present() {
  SDL_GL_SwapWindow(sdl_->window);
  // Without a display the swap returns at once and the software renderer would queue frame
  // after frame; waiting for the frame before keeps one in flight, as a real swap does, so the
  // renderer's threads draw it while the game prepares the next.
  if (offscreen_) frameFence_ = engine::fenceFrame(frameFence_);
}

bool WindowSession::pumpEvents(engine::Engine& engine) {
  engine::InputSystem& in = engine.system<engine::InputSystem>();
  int w = 0, h = 0;
  drawableSize(w, h);
  int ww = 0, wh = 0;
  SDL_GetWindowSize(sdl_->window, &ww, &wh);
  // Window coordinates (top-left, points) to drawable pixels with the origin bottom-left.
  const float sx = ww > 0 ? static_cast<float>(w) / static_cast<float>(ww) : 1.0f;
  const float sy = wh > 0 ? static_cast<float>(h) / static_cast<float>(wh) : 1.0f;
  // With an 800x600 window on a 1600x1200 drawable both scales are 2, so the point (100, 50)
  // becomes (200, 1100).
  const auto pixel = [&](float x, float y) { return engine::vec2(x * sx, static_cast<float>(h) - y * sy); };
  // A locked cursor (mouse look while aiming) gives relative motion and keeps the pointer in the window.
  if (const bool lock = engine.system<engine::ScreenState>().cursorLocked; lock != relativeMouse_) {
    relativeMouse_ = lock;
    SDL_SetRelativeMouseMode(lock ? SDL_TRUE : SDL_FALSE);
  }
  bool open = true;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT: open = false; break;
      case SDL_WINDOWEVENT:
        // Releases made while another window has the focus do not arrive here, so whatever is held
        // is let go now; otherwise it would stay down.
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) in.releaseAll();
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) open = false;
        break;
      case SDL_KEYDOWN:
        // SDL repeats a held key as further key downs; the engine gets just the first.
        if (e.key.repeat) break;
        if (e.key.keysym.sym == SDLK_F11) toggleFullscreen();
        if (auto k = mapKey(e.key.keysym.sym)) in.keyDown(*k);
        break;
      case SDL_KEYUP:
        if (auto k = mapKey(e.key.keysym.sym)) in.keyUp(*k);
        break;
      case SDL_MOUSEMOTION:
        // A mouse event that SDL makes from a touch would count the same finger twice, as the
        // touch itself is handled below.
        if (e.motion.which == SDL_TOUCH_MOUSEID) break;
        if (relativeMouse_)
          in.mouseMoveBy({static_cast<float>(e.motion.xrel) * sx, -static_cast<float>(e.motion.yrel) * sy});
        else
          in.mouseMove(pixel(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        if (e.button.which == SDL_TOUCH_MOUSEID) break;
        // With relative motion the pointer's place is ours: a button event does not move it.
        if (!relativeMouse_) in.mouseMove(pixel(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
        if (auto b = mapButton(e.button.button)) {
          if (e.type == SDL_MOUSEBUTTONDOWN)
            in.mouseButtonDown(*b);
          else
            in.mouseButtonUp(*b);
        }
        break;
      case SDL_MOUSEWHEEL: {
        // A flipped wheel (natural scrolling) reports the opposite sign; this undoes it so that
        // the engine sees one direction.
        const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
        in.mouseWheel(static_cast<float>(e.wheel.y) * flip, static_cast<float>(e.wheel.x) * flip);
        break;
      }
      case SDL_FINGERDOWN:
        // Finger places come as fractions of the window from the top left: (0.25, 0.25) on a
        // 1600x1200 drawable is (400, 900).
        in.touchDown(sdl_->findFinger(e.tfinger.fingerId, true), {e.tfinger.x * static_cast<float>(w), (1 - e.tfinger.y) * static_cast<float>(h)});
        break;
      case SDL_FINGERMOTION:
        if (const int id = sdl_->findFinger(e.tfinger.fingerId, false); id >= 0)
          in.touchMove(id, {e.tfinger.x * static_cast<float>(w), (1 - e.tfinger.y) * static_cast<float>(h)});
        break;
      case SDL_FINGERUP:
        if (const int id = sdl_->findFinger(e.tfinger.fingerId, false); id >= 0) {
          in.touchUp(id);
          sdl_->fingers.erase(e.tfinger.fingerId);
          // Numbering starts again at 1 once no finger is left, which keeps the ids small over a
          // long session.
          if (sdl_->fingers.empty()) sdl_->nextFinger = 1;
        }
        break;
      default: break;
    }
  }
  // Read again because the events just handled may have resized the window; the coming frame then
  // uses the new size.
  drawableSize(w, h);
  engine::Screen::setSize(w, h);
  return open;
}

}  // namespace app
