// The GL back end in a real window (SDL's offscreen driver on Mesa's software renderer): what it
// keeps in memory once it has drawn.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "app/WindowSession.h"
#include "engine/core/GameObject.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"
#include "tests/testkit/Harness.h"

namespace {

using namespace engine;

// A harness whose frames are drawn by the GL back end in a small window.
struct WindowedHarness {
  testkit::Harness h;
  std::unique_ptr<app::WindowSession> window;
  std::string error;
  WindowedHarness() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    app::WindowConfig config;
    config.width = 320;
    config.height = 180;
    config.vsync = false;
    window = app::WindowSession::open(config, error);
    if (window && !window->attach(h.engine())) window.reset(), error = "the GL back end does not start";
  }
  ~WindowedHarness() {
    if (window) window->detach(h.engine());
  }
};

TEST(GlWindow, APictureThatCanBeMadeAgainKeepsNoPixelsOnceDrawn) {
  WindowedHarness w;
  if (!w.window) GTEST_SKIP() << w.error;
  int made = 0;
  // Half transparent, so that its layout is read from every pixel.
  TextureRef picture = Texture::deferred(128, 64, "picture", [&](std::vector<std::uint8_t>& px) {
    ++made;
    for (std::size_t i = 3; i < px.size(); i += 4) px[i] = (i / 4) % 128 < 64 ? 0 : 255;
    return true;
  });
  TextureRef owned = Texture::checkerboard(64);
  w.h.addScene("ui", [&](Scene&) {
    GameObject* c = GameObject::create("Canvas");
    c->addComponent<Canvas>();
    for (const TextureRef& t : {picture, owned}) {
      GameObject* img = GameObject::create(t->name(), &c->transform());
      img->addComponent<UiRect>()->place({0, 0}, {100, 50}, {60, 40});
      img->addComponent<Image>()->texture = t;
    }
  });
  w.h.load("ui");
  w.h.step(3);
  // Made once for the upload and the layout, then let go: GL holds the only copy.
  EXPECT_EQ(made, 1);
  EXPECT_FALSE(picture->hasPixels());
  // Pixels that cannot be made again stay.
  EXPECT_TRUE(owned->hasPixels());
}

}  // namespace
