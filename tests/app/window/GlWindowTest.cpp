// The GL back end in a real window (SDL's offscreen driver on Mesa's software renderer): what it
// keeps in memory once it has drawn (pictures, and sealed meshes held only in GL and read back
// the same), and textures and skies kept small that draw as their full form.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/WindowSession.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Sky.h"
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
  explicit WindowedHarness(int width = 320, int height = 180) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    app::WindowConfig config;
    config.width = width;
    config.height = height;
    config.vsync = false;
    window = app::WindowSession::open(config, error);
    if (window && !window->attach(h.engine())) window.reset(), error = "the GL back end does not start";
  }
  ~WindowedHarness() {
    if (window) window->detach(h.engine());
  }
  std::vector<std::uint8_t> grab(int& width, int& height) {
    std::vector<std::uint8_t> rgba;
    EXPECT_TRUE(h.engine().system<RenderSystem>().backend().readPixels(width, height, rgba));
    return rgba;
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

// What only a place left behind drew with (its textures, its sky's and its surfaces' programs)
// goes when the next scene comes; what that scene's renderers hold stays, drawn or not. Back in
// the place, its textures are made again and it looks as it did.
TEST(GlWindow, WhatOnlyAPlaceLeftBehindDrewWithGoesWhenTheNextSceneComes) {
  WindowedHarness w;
  if (!w.window) GTEST_SKIP() << w.error;
  int madeLeft = 0, madeHeld = 0;
  const auto counted = [](int& made) {
    return [&made](std::vector<std::uint8_t>& px) {
      ++made;
      for (std::size_t i = 0; i < px.size(); ++i) px[i] = i % 4 == 3 ? 255 : static_cast<std::uint8_t>((i / 4 % 7) * 30 + i % 4 * 20);
      return true;
    };
  };
  TextureRef left = Texture::deferred(32, 32, "left", counted(madeLeft));
  TextureRef held = Texture::deferred(32, 32, "held", counted(madeHeld));
  const auto textured = [](const TextureRef& t, bool unlit) {
    auto m = unlit ? Material::makeUnlit(Color::white()) : Material::makeLit(Color::white());
    m->mainTexture = t;
    return m;
  };
  const auto box = [](const char* name, vec3 at, MaterialRef m) {
    GameObject* b = GameObject::create(name);
    b->transform().setPosition(at);
    b->addComponent<MeshRenderer>(Mesh::box(), std::move(m));
  };
  const auto camera = [](CameraClear clear) {
    GameObject* cam = GameObject::create("Main Camera");
    cam->setTag("MainCamera");
    cam->addComponent<Camera>()->clear = clear;
    GameObject* sun = GameObject::create("Sun");
    sun->transform().setEulerAngles({40, 30, 0});
    sun->addComponent<Light>();
  };
  auto sky = std::make_shared<SkyMaterial>(*SkyMaterial::preset("clear_day"));
  sky->cloudCover = 0;  // still: clouds drift with the clock
  w.h.addScene("place", [&](Scene&) {
    Sky::setMaterial(sky);
    camera(CameraClear::Sky);
    box("Left", {-1.2f, 0, 5}, textured(left, true));
    box("Held", {1.2f, 0, 5}, textured(held, false));
  });
  // A menu: a sky of another kind behind a solid backdrop, and a renderer behind the camera
  // that holds one of the textures.
  w.h.addScene("menu", [&](Scene&) {
    Sky::setMaterial(SkyMaterial::preset("clear_day"));
    camera(CameraClear::SolidColor);
    box("Behind", {0, 0, -5}, textured(held, false));
  });
  const auto show = [&](const char* scene) {
    w.h.load(scene);
    w.h.step(3);
  };
  show("place");
  int width = 0, height = 0;
  const std::vector<std::uint8_t> before = w.grab(width, height);
  // Both boxes show their texture (it varies along a row), the sky between them does not.
  const auto changes = [&](int x0, int x1) {
    int n = 0;
    for (int x = x0; x < x1; ++x) n += before[(90u * width + x) * 4] != before[(90u * width + x + 1) * 4];
    return n;
  };
  EXPECT_GT(changes(108, 132), 4);
  EXPECT_GT(changes(188, 212), 4);
  EXPECT_EQ(changes(150, 170), 0);
  show("menu");
  EXPECT_EQ(madeLeft, 1);
  EXPECT_EQ(madeHeld, 1);
  show("place");
  EXPECT_EQ(madeLeft, 2) << "let go, and made again when drawn";
  EXPECT_EQ(madeHeld, 1) << "held by the menu's renderer, kept";
  const std::vector<std::uint8_t> after = w.grab(width, height);
  ASSERT_EQ(before.size(), after.size());
  int differing = 0;
  for (std::size_t i = 0; i < before.size(); ++i) differing += before[i] != after[i];
  EXPECT_EQ(differing, 0) << "the place looks as it did, its programs compiled again";
}

TEST(GlWindow, APictureFirstDrawnAtItsSizeIsAveragedOnceDrawnSmaller) {
  // Columns one texel wide, black and white (or clear and white for a coverage texture, over
  // the black screen): drawn 3.2 times smaller without its smaller levels, each pixel would pick
  // up whichever column it lands on. An odd size has levels whose last column averages alone.
  struct Case {
    const char* what;
    int width, height;
    bool coverage;
  };
  for (const Case& c : {Case{"colour", 64, 64, false}, Case{"coverage", 64, 64, true}, Case{"odd size", 63, 45, false}}) {
    SCOPED_TRACE(c.what);
    WindowedHarness w;
    if (!w.window) GTEST_SKIP() << w.error;
    TextureRef stripes = c.coverage ? Texture::coverage(c.width, c.height, "stripes")
                                    : std::make_shared<Texture>(c.width, c.height, "stripes");
    for (int y = 0; y < c.height; ++y)
      for (int x = 0; x < c.width; ++x)
        stripes->setPixel(x, y, x % 2 ? Color::white() : (c.coverage ? Color::clear() : Color::black()));
    UiRect* rect = nullptr;
    w.h.addScene("ui", [&](Scene&) {
      GameObject* canvas = GameObject::create("Canvas");
      canvas->addComponent<Canvas>();
      GameObject* img = GameObject::create("Stripes", &canvas->transform());
      rect = img->addComponent<UiRect>();
      rect->place({0, 0}, {static_cast<float>(c.width), static_cast<float>(c.height)}, {32, 32});
      img->addComponent<Image>()->texture = stripes;
    });
    w.h.load("ui");
    w.h.step(2);
    const auto grab = [&] {
      int width = 0, height = 0;
      std::vector<std::uint8_t> rgba;
      EXPECT_TRUE(w.h.engine().system<RenderSystem>().backend().readPixels(width, height, rgba));
      return [=](int x, int y) { return rgba[(static_cast<std::size_t>(y) * width + x) * 4]; };
    };
    // At its own size, texel for pixel: the columns as they are.
    const auto atSize = grab();
    for (int x = 40; x < 56; ++x) EXPECT_EQ(atSize(x, 50), x % 2 ? 255 : 0) << x;
    rect->place({0, 0}, {20, 20}, {32, 32});
    w.h.step(2);
    const auto smaller = grab();
    for (int y = 35; y < 49; ++y)
      for (int x = 35; x < 49; ++x) {
        EXPECT_GT(smaller(x, y), 90) << x << ", " << y;
        EXPECT_LT(smaller(x, y), 165) << x << ", " << y;
      }
  }
}

TEST(GlWindow, ACoverageTextureDrawsAsWhiteRgbaWithTheSameAlpha) {
  WindowedHarness w;
  if (!w.window) GTEST_SKIP() << w.error;
  // Soft-edged rings, as glyphs are, one byte a texel against four; both tinted, filtered and
  // blended over a backdrop the same way.
  TextureRef coverage = Texture::coverage(48, 40, "coverage");
  TextureRef rgba = std::make_shared<Texture>(48, 40, "rgba");
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 48; ++x) {
      const float a = 0.5f + 0.5f * std::sin(0.37f * static_cast<float>(x * x + y * y) / 9.0f);
      coverage->setPixel(x, y, Color{0.2f, 0.9f, 0.1f, a});  // only the alpha is kept
      rgba->setPixel(x, y, Color{1, 1, 1, a});
    }
  EXPECT_EQ(coverage->pixels().size(), 48u * 40u);
  EXPECT_FLOAT_EQ(coverage->pixel(5, 7).r, 1.0f);
  EXPECT_FLOAT_EQ(coverage->pixel(5, 7).a, rgba->pixel(5, 7).a);
  w.h.addScene("ui", [&](Scene&) {
    GameObject* c = GameObject::create("Canvas");
    c->addComponent<Canvas>();
    GameObject* back = GameObject::create("Backdrop", &c->transform());
    back->addComponent<UiRect>()->place({0.5f, 0.5f}, {2000, 2000});
    back->addComponent<Image>()->color = Color{0.1f, 0.3f, 0.6f, 1};
    int i = 0;
    for (const TextureRef& t : {coverage, rgba}) {
      GameObject* img = GameObject::create(t->name(), &c->transform());
      img->addComponent<UiRect>()->place({0, 0}, {67.5f, 56.25f}, {60.0f + 140.0f * static_cast<float>(i++), 90.3f});
      Image* image = img->addComponent<Image>();
      image->texture = t;
      image->color = Color{0.95f, 0.8f, 0.3f, 0.9f};
    }
  });
  w.h.load("ui");
  w.h.step(2);
  int width = 0, height = 0;
  std::vector<std::uint8_t> px;
  ASSERT_TRUE(w.h.engine().system<RenderSystem>().backend().readPixels(width, height, px));
  int differing = 0, varied = 0;
  for (int y = 30; y < 150; ++y)
    for (int x = 20; x < 150; ++x)
      for (int k = 0; k < 3; ++k) {
        const std::size_t a = (static_cast<std::size_t>(y) * width + x) * 4 + k, b = a + 140 * 4;
        differing += px[a] != px[b];
        varied += px[a] != px[(static_cast<std::size_t>(y) * width + 20) * 4 + k];
      }
  EXPECT_EQ(differing, 0);
  EXPECT_GT(varied, 1000) << "the rings show";
}

// A sky without stars is drawn at a quarter of the view's size and stretched over what nothing
// covers: it must look as the sky drawn in full (here forced by stars too faint to add
// anything), sun, glow and clouds alike, and leave what stands in front of it untouched.
TEST(GlWindow, ASmoothSkyDrawnSmallLooksAsTheSkyDrawnInFull) {
  WindowedHarness w(1280, 720);
  if (!w.window) GTEST_SKIP() << w.error;
  auto sky = std::make_shared<SkyMaterial>(*SkyMaterial::preset("clear_day"));
  w.h.addScene("sky", [&](Scene&) {
    Sky::setMaterial(sky);
    GameObject* cam = GameObject::create("Main Camera");
    cam->setTag("MainCamera");
    cam->transform().setEulerAngles({-6, 0, 0});
    cam->addComponent<Camera>();
    // The sun a little above the horizon, ahead.
    GameObject* sun = GameObject::create("Sun");
    sun->transform().setEulerAngles({8, 180, 0});
    sun->addComponent<Light>();
    GameObject* box = GameObject::create("Box");
    box->transform().setPosition({1.5f, 0, 6});
    box->addComponent<MeshRenderer>(Mesh::box(), Material::makeLit({0.8f, 0.2f, 0.2f, 1}));
  });
  w.h.load("sky");
  w.h.step(2);
  int width = 0, height = 0;
  const std::vector<std::uint8_t> small = w.grab(width, height);
  sky->stars = 1e-6f;
  w.h.step(2);
  const std::vector<std::uint8_t> full = w.grab(width, height);
  ASSERT_EQ(small.size(), full.size());
  ASSERT_EQ(small.size(), 1280u * 720u * 4u);
  // The box stands right of the sun (rows counted from the bottom): its pixels are the same in both.
  const auto at = [&](const std::vector<std::uint8_t>& px, int x, int y, int k) { return px[(static_cast<std::size_t>(y) * 1280 + x) * 4 + k]; };
  for (int y = 250; y < 340; ++y)
    for (int x = 760; x < 850; ++x)
      for (int k = 0; k < 3; ++k) ASSERT_EQ(at(small, x, y, k), at(full, x, y, k)) << x << ", " << y;
  EXPECT_GT(at(small, 800, 300, 0), at(small, 800, 300, 2) + 20) << "the box shows there";
  double sum = 0;
  int worst = 0, bright = 0;
  for (int y = 0; y < 720; ++y)
    for (int x = 0; x < 1280; ++x) {
      for (int k = 0; k < 3; ++k) {
        const int d = std::abs(at(small, x, y, k) - at(full, x, y, k));
        sum += d;
        worst = std::max(worst, d);
      }
      bright += at(full, x, y, 0) > 250 && at(full, x, y, 1) > 250;
    }
  EXPECT_GT(bright, 500) << "the sun is in view";
  EXPECT_LT(sum / (1280.0 * 720.0 * 3.0), 0.5);
  EXPECT_LE(worst, 6);
}

// A sealed mesh's vectors go once GL holds them and come back the same: for a merge that reads
// them, while it is drawn on, and when the renderer goes. An unsealed mesh keeps its own.
TEST(GlWindow, ASealedMeshIsHeldOnlyInGlOnceDrawnAndReadsBackTheSame) {
  const auto same = [](const Mesh& a, const Mesh& b) {
    return a.positions == b.positions && a.normals == b.normals && a.uvs == b.uvs && a.colors == b.colors && a.indices == b.indices;
  };
  // Coloured (by a tint that 8 bits cannot hold exactly) and plain; none with stand-ins.
  const std::vector<Mesh::Part> tinted = {{Mesh::box(vec3(1.0f)), glm::mat4(1.0f), Color{0.3f, 0.61f, 0.2f, 1}}};
  const MeshRef painted = Mesh::merge(tinted, "painted");
  const MeshRef plain = Mesh::box(vec3(1.2f));
  const MeshRef own = Mesh::box(vec3(0.6f));
  for (const MeshRef& m : {painted, plain}) m->seal();
  const Mesh paintedAsMade = *painted, plainAsMade = *plain;
  EXPECT_EQ(paintedAsMade.colors.front().g, 156.0f / 255.0f) << "a sealed mesh's colours are what a draw shows";
  {
    WindowedHarness w;
    if (!w.window) GTEST_SKIP() << w.error;
    w.h.addScene("meshes", [&](Scene&) {
      GameObject* cam = GameObject::create("Main Camera");
      cam->setTag("MainCamera");
      cam->addComponent<Camera>()->clear = CameraClear::SolidColor;  // no sky moving on
      GameObject* sun = GameObject::create("Sun");
      sun->transform().setEulerAngles({50, 30, 0});
      sun->addComponent<Light>();
      const float xs[] = {-1.6f, 0, 1.6f};
      const MeshRef meshes[] = {painted, plain, own};
      for (int i = 0; i < 3; ++i) {
        GameObject* go = GameObject::create("Shape");
        go->transform().setPosition({xs[i], 0, 5});
        go->transform().setEulerAngles({20, 30, 0});
        go->addComponent<MeshRenderer>(meshes[i], Material::makeLit(Color::white()));
      }
    });
    w.h.load("meshes");
    w.h.step(2);
    int width = 0, height = 0;
    const std::vector<std::uint8_t> first = w.grab(width, height);
    for (const MeshRef& m : {painted, plain}) {
      EXPECT_FALSE(m->hasData()) << m->name();
      EXPECT_TRUE(m->positions.empty() && m->indices.empty());
    }
    EXPECT_EQ(painted->vertexCount(), paintedAsMade.vertexCount()) << "the counts stay while the vectors are gone";
    EXPECT_EQ(plain->triangleCount(), plainAsMade.triangleCount());
    EXPECT_TRUE(own->hasData());
    EXPECT_EQ(own->vertexCount(), 24u);

    // A merge reads its parts back first: the same as a merge of them as they were made.
    const std::vector<Mesh::Part> parts = {{painted, glm::mat4(1.0f), Color::white()}, {plain, glm::mat4(1.0f), Color::white()}};
    const std::vector<Mesh::Part> madeParts = {{std::make_shared<Mesh>(paintedAsMade), glm::mat4(1.0f), Color::white()},
                                               {std::make_shared<Mesh>(plainAsMade), glm::mat4(1.0f), Color::white()}};
    EXPECT_TRUE(same(*Mesh::merge(parts), *Mesh::merge(madeParts)));
    EXPECT_TRUE(same(*painted, paintedAsMade));
    EXPECT_TRUE(same(*plain, plainAsMade)) << "no colours come back for a mesh that had none";

    // Drawn on, they go again, and the picture is the same.
    w.h.step(2);
    EXPECT_FALSE(painted->hasData());
    EXPECT_EQ(w.grab(width, height), first);
  }
  // The renderer gives back what only it held.
  EXPECT_TRUE(painted->hasData());
  EXPECT_TRUE(same(*painted, paintedAsMade));
  EXPECT_TRUE(same(*plain, plainAsMade));
}

// Unlit surfaces draw with the lit program under a light of one: their own colour, and the lit
// surfaces drawn after them in the same pass are lit as they are without them.
TEST(GlWindow, AnUnlitSurfaceShowsItsColourAndLeavesTheLitOnesLit) {
  const Color glow{0.2f, 0.6f, 0.4f, 1};
  const auto draw = [&](bool withUnlit, std::vector<std::uint8_t>& rgba, int& width) {
    WindowedHarness w;
    if (!w.window) return false;
    w.h.addScene("lit", [&](Scene&) {
      GameObject* cam = GameObject::create("Main Camera");
      cam->setTag("MainCamera");
      auto* c = cam->addComponent<Camera>();
      c->clear = CameraClear::SolidColor;
      c->background = Color::black();
      GameObject* sun = GameObject::create("Sun");
      sun->transform().setEulerAngles({40, 20, 0});
      sun->addComponent<Light>()->color = Color{1, 0.8f, 0.5f, 1};
      const float xs[] = {-1.6f, 0, 1.6f};
      for (int i = 0; i < 3; ++i) {
        if (i == 1 && !withUnlit) continue;
        GameObject* go = GameObject::create("Box");
        go->transform().setPosition({xs[i], 0, 5});
        go->addComponent<MeshRenderer>(Mesh::box(vec3(1.0f)), i == 1 ? Material::makeUnlit(glow) : Material::makeLit(Color::white()));
      }
    });
    w.h.load("lit");
    w.h.step(2);
    int height = 0;
    rgba = w.grab(width, height);
    return true;
  };
  std::vector<std::uint8_t> mixed, litOnly;
  int width = 0;
  if (!draw(true, mixed, width)) GTEST_SKIP() << "no GL window";
  ASSERT_TRUE(draw(false, litOnly, width));
  const auto at = [&](const std::vector<std::uint8_t>& px, int x, int c) { return px[(90 * static_cast<std::size_t>(width) + x) * 4 + c]; };
  for (int c = 0; c < 3; ++c) {
    const float want = (c == 0 ? glow.r : c == 1 ? glow.g : glow.b) * 255;
    EXPECT_NEAR(at(mixed, 160, c), want, 1.0) << "channel " << c;
    EXPECT_EQ(at(litOnly, 160, c), 0) << "nothing in the middle without it";
    for (int x : {110, 210}) EXPECT_EQ(at(mixed, x, c), at(litOnly, x, c)) << x << ", channel " << c;
  }
  EXPECT_NE(at(mixed, 110, 0), at(mixed, 110, 2)) << "the lit boxes are lit by the warm sun";
}

}  // namespace
