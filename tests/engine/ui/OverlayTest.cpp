// The immediate-mode overlay records each frame's calls with their style and colour.

#include <gtest/gtest.h>

#include "engine/input/Screen.h"
#include "engine/ui/Overlay.h"
#include "tests/testkit/Harness.h"

using namespace engine;

namespace {

// Test component that draws one label and one texture in its overlay callback. The tests steer it
// from outside: clearing draw makes the next frame record nothing, and setting skin redirects the
// style edits into a skin the test owns.
class Hud : public Component {
 public:
  bool draw = true;
  OverlaySkinRef skin;
  TextureRef crosshair;
  void onOverlay() override {
    if (!draw) return;
    if (skin) Overlay::setSkin(skin);
    // These edits land in whichever skin is current: the component's own if one was set just
    // above, otherwise the frame's default. The label has to come after them, because its command
    // carries the style as it stands at the call.
    Overlay::skin().label.fontSize = 35;
    Overlay::skin().label.alignment = TextAnchor::MiddleLeft;
    Overlay::skin().label.textColor = Color::black();
    Overlay::label({20, 20, 300, 40}, "SCORE 10");
    Overlay::setColor({1, 1, 1, 0.8f});
    Overlay::texture({600, 320, 80, 80}, crosshair);
    Overlay::texture({0, 0, 10, 10}, nullptr);  // nothing to draw: not recorded
    Overlay::setColor(Color::white());
  }
};

TEST(OverlayTest, RecordsTheFramesCallsWithStyleAndColour) {
  testkit::Harness h;
  auto* hud = GameObject::create("hud")->addComponent<Hud>();
  hud->crosshair = Texture::solid(Color::white());
  h.step();
  // Commands keep call order, so the label is 0 and the texture is 1. The null texture leaves no
  // entry, which is why the count is 2 and not 3.
  const auto& cmds = Overlay::commands();
  ASSERT_EQ(cmds.size(), 2u);
  EXPECT_EQ(cmds[0].kind, OverlayCommand::Kind::Label);
  EXPECT_EQ(cmds[0].text, "SCORE 10");
  EXPECT_EQ(cmds[0].rect, (Rect{20, 20, 300, 40}));
  EXPECT_EQ(cmds[0].style.fontSize, 35);
  EXPECT_EQ(cmds[0].style.alignment, TextAnchor::MiddleLeft);
  EXPECT_EQ(cmds[0].textColor(), Color::black());
  EXPECT_EQ(cmds[1].kind, OverlayCommand::Kind::Texture);
  EXPECT_EQ(cmds[1].texture, hud->crosshair);
  EXPECT_EQ(cmds[1].color, (Color{1, 1, 1, 0.8f}));

  h.step();
  EXPECT_EQ(Overlay::commands().size(), 2u);  // drawn again, not piled up
  hud->draw = false;
  h.step();
  EXPECT_TRUE(Overlay::commands().empty());
}

TEST(OverlayTest, EveryFrameStartsWithTheDefaultSkinAndWhite) {
  testkit::Harness h;
  auto* hud = GameObject::create("hud")->addComponent<Hud>();
  hud->skin = std::make_shared<OverlaySkin>();
  h.step();
  // The edits went to the component's own skin; the default skin is as it was.
  EXPECT_EQ(hud->skin->label.fontSize, 35);
  hud->draw = false;
  h.step();
  // With draw off, nothing touched the skin in this frame, so what is read here is what the frame
  // started with: default font size, not 35.
  EXPECT_EQ(Overlay::skin().label.fontSize, OverlayStyle{}.fontSize);
  EXPECT_EQ(Overlay::color(), Color::white());
  // Red is set between frames and no component changes it back, so white after the step can only
  // come from the start of the frame.
  Overlay::setColor(Color::red());
  h.step();
  EXPECT_EQ(Overlay::color(), Color::white());
}

TEST(OverlayTest, TopLeftRectsConvertToBottomLeftScreenRects) {
  testkit::Harness h;
  // Overlay y runs down from the top and screen y runs up from the bottom, so y becomes screen
  // height - y - height: 720 - 0 - 50 = 670 here, and 600 - 100 - 20 = 480 after the resize. x and
  // the size stay as they are.
  EXPECT_EQ(Overlay::toScreen({10, 0, 100, 50}), (Rect{10, 670, 100, 50}));
  Screen::setSize(800, 600);
  EXPECT_EQ(Overlay::toScreen({0, 100, 20, 20}), (Rect{0, 480, 20, 20}));
}

}  // namespace
