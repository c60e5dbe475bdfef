// Touch phases over frames, key and button edges, the named axes, virtual input and the screen.

#include <gtest/gtest.h>

#include <vector>

#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "tests/testkit/Harness.h"

using namespace engine;

namespace {

// Feeds raw host events into the input system and checks what game code reads through Input.
// Events sent between frames are held until h.step() runs a frame, so a test sends events, steps,
// then reads, and the position of the step calls decides which frame sees an edge. Touches and
// keys go in through the harness, mouse events straight into the shared InputSystem, virtual
// controls through Input itself. A press and release that arrive together are spread over two
// frames so that neither edge is lost.
class InputTest : public ::testing::Test {
 protected:
  testkit::Harness h;
  // Bound after h is built, as members initialise in declaration order; the harness has to stay
  // declared first.
  InputSystem& in = InputSystem::current();

  // Phases in the order the touches are listed, so one comparison checks count, order and state
  // together.
  std::vector<TouchPhase> phases() {
    std::vector<TouchPhase> out;
    for (const Touch& t : Input::touches()) out.push_back(t.phase);
    return out;
  }
};

using P = TouchPhase;

TEST_F(InputTest, TouchGoesThroughItsPhasesOverFrames) {
  h.touchDown(100, 200);
  h.step();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::touch(0).phase, P::Began);
  EXPECT_EQ(Input::touch(0).position, vec2(100, 200));
  EXPECT_EQ(Input::touch(0).deltaPosition, vec2(0, 0));

  h.step();
  EXPECT_EQ(Input::touch(0).phase, P::Stationary);

  h.touchMove(110, 190);
  h.touchMove(130, 180);  // two moves in one frame add up
  // The delta runs from the last frame's position to the newest: (130, 180) - (100, 200) = (30,
  // -20).
  h.step();
  EXPECT_EQ(Input::touch(0).phase, P::Moved);
  EXPECT_EQ(Input::touch(0).position, vec2(130, 180));
  EXPECT_EQ(Input::touch(0).deltaPosition, vec2(30, -20));

  h.step();
  EXPECT_EQ(Input::touch(0).phase, P::Stationary);
  EXPECT_EQ(Input::touch(0).deltaPosition, vec2(0, 0));

  h.touchUp();
  h.step();
  ASSERT_EQ(Input::touchCount(), 1);  // an ended touch is listed in the frame it ends
  EXPECT_EQ(Input::touch(0).phase, P::Ended);
  // The start position stays at the touch-down point through later moves.
  EXPECT_EQ(Input::touch(0).startPosition, vec2(100, 200));

  h.step();
  EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, TapShorterThanAFrameIsSeenAsBeganThenEnded) {
  h.touchDown(10, 10);
  h.touchMove(20, 10);
  h.touchUp();
  // Down, move and lift all arrive before this frame. It shows just the down, at its own position;
  // the rest waits for the next frame.
  h.step();
  EXPECT_EQ(phases(), std::vector<P>{P::Began});
  EXPECT_EQ(Input::touch(0).position, vec2(10, 10));
  h.step();
  EXPECT_EQ(phases(), std::vector<P>{P::Ended});
  EXPECT_EQ(Input::touch(0).position, vec2(20, 10));  // the move before the lift is not lost
  h.step();
  EXPECT_TRUE(phases().empty());
}

TEST_F(InputTest, FingersKeepTheirIdsAndOrder) {
  h.touchDown(1, 1, 0);
  h.step();
  // Finger ids come from the host and may have gaps: id 5 is listed at index 1.
  h.touchDown(2, 2, 5);
  h.step();
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::touch(0).fingerId, 0);
  EXPECT_EQ(Input::touch(1).fingerId, 5);
  EXPECT_EQ(phases(), (std::vector<P>{P::Stationary, P::Began}));
  h.touchUp(0);
  h.step();
  EXPECT_EQ(phases(), (std::vector<P>{P::Ended, P::Stationary}));
  h.step();
  ASSERT_EQ(Input::touchCount(), 1);
  // An index is no identity: finger 5 moved from 1 to 0 once finger 0 had left the list. Code that
  // follows a finger has to match fingerId.
  EXPECT_EQ(Input::touch(0).fingerId, 5);
}

TEST_F(InputTest, LiftOfAFingerThatIsNotDownIsLoggedAndIgnored) {
  h.touchUp(3);
  // The stray lift must not create a touch that shows up as ended.
  h.step();
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_TRUE(h.logged("finger 3 lifted but it was not down"));
}

TEST_F(InputTest, KeyEdgesLastOneFrameEach) {
  struct Frame {
    bool held, pressed, released;
  };
  std::vector<Frame> seen;
  // Samples all three queries for the same frame, to be called once after each step.
  const auto record = [&] { seen.push_back({Input::keyHeld(Key::R), Input::keyPressed(Key::R), Input::keyReleased(Key::R)}); };
  h.key(Key::R, true);
  h.step();
  record();
  h.key(Key::R, true);  // auto-repeat: no second edge
  h.step();
  record();
  h.key(Key::R, false);
  h.step();
  record();
  h.step();
  record();
  // A press and release before one frame: pressed in the first, released in the next.
  h.key(Key::R, true);
  h.key(Key::R, false);
  h.step();
  record();
  h.step();
  record();
  // One row per record() call, as held, pressed, released: press, auto-repeat, release and idle,
  // then the two frames of the quick tap. In the fifth row the key reads as held although its
  // release has already arrived.
  const std::vector<Frame> expected = {{true, true, false},  {true, false, false}, {false, false, true},
                                       {false, false, false}, {true, true, false},  {false, false, true}};
  ASSERT_EQ(seen.size(), expected.size());
  for (std::size_t i = 0; i < seen.size(); ++i) {
    EXPECT_EQ(seen[i].held, expected[i].held) << "frame " << i;
    EXPECT_EQ(seen[i].pressed, expected[i].pressed) << "frame " << i;
    EXPECT_EQ(seen[i].released, expected[i].released) << "frame " << i;
  }
}

TEST_F(InputTest, NamedButtonsFollowTheirKeysAndMouseButtons) {
  struct Case {
    const char* button;
    // Presses with true and releases with false, which lets one loop test keys and mouse buttons
    // alike.
    std::function<void(bool)> drive;
  };
  const std::vector<Case> cases = {
      {"Jump", [&](bool d) { h.key(Key::Space, d); }},
      {"Fire1", [&](bool d) { d ? in.mouseButtonDown(MouseButton::Left) : in.mouseButtonUp(MouseButton::Left); }},
      {"Fire1", [&](bool d) { h.key(Key::LeftCtrl, d); }},
      {"Fire2", [&](bool d) { d ? in.mouseButtonDown(MouseButton::Right) : in.mouseButtonUp(MouseButton::Right); }},
      {"Fire2", [&](bool d) { h.key(Key::LeftAlt, d); }},
  };
  // Each case releases its input before the next begins. Fire1 and Fire2 have two sources each,
  // and one still down would spoil the next press edge.
  for (const Case& c : cases) {
    c.drive(true);
    h.step();
    EXPECT_TRUE(Input::buttonPressed(c.button)) << c.button;
    EXPECT_TRUE(Input::buttonHeld(c.button)) << c.button;
    h.step();
    EXPECT_FALSE(Input::buttonPressed(c.button)) << c.button;
    EXPECT_TRUE(Input::buttonHeld(c.button)) << c.button;
    c.drive(false);
    h.step();
    EXPECT_TRUE(Input::buttonReleased(c.button)) << c.button;
    EXPECT_FALSE(Input::buttonHeld(c.button)) << c.button;
  }
  EXPECT_FALSE(Input::buttonHeld("Fire1"));
}

TEST_F(InputTest, KeyAxesMoveLikeAStickAndRawSnaps) {
  h.key(Key::D, true);
  h.step(10);  // 10 frames x 3 units/s x 1/60 s
  EXPECT_NEAR(Input::axis("Horizontal"), 0.5f, 1e-4);
  EXPECT_EQ(Input::axisRaw("Horizontal"), 1.0f);
  // Uncapped, another 30 frames would bring 0.5 + 1.5 = 2.
  h.step(30);
  EXPECT_EQ(Input::axis("Horizontal"), 1.0f);  // never past 1

  // Pressing the other way snaps through zero, then grows toward -1.
  h.key(Key::D, false);
  h.key(Key::LeftArrow, true);
  h.step();
  // The axis stood at 1, drops to 0 on the reversal and gains one frame of travel: 3 / 60 = 0.05
  // toward the left.
  EXPECT_NEAR(Input::axis("Horizontal"), -0.05f, 1e-4);
  h.key(Key::LeftArrow, false);
  // The return stops at exactly 0 and does not swing over to the positive side.
  h.step(2);
  EXPECT_EQ(Input::axis("Horizontal"), 0.0f);  // gravity brings it back

  h.key(Key::W, true);
  h.key(Key::DownArrow, true);  // both ways at once cancel
  // Opposite keys give a raw value of 0, so the smoothed axis has nothing to move toward and stays
  // at rest.
  h.step(5);
  EXPECT_EQ(Input::axisRaw("Vertical"), 0.0f);
  EXPECT_EQ(Input::axis("Vertical"), 0.0f);
}

TEST_F(InputTest, MouseAxesReportThisFramesMotionAndWheel) {
  in.mouseMove({100, 100});
  h.step();
  EXPECT_EQ(Input::axis("Mouse X"), 0.0f);  // the first position is no motion from the corner
  in.mouseMove({120, 90});
  in.mouseMove({150, 80});
  in.mouseWheel(2);
  // Both moves add up, measured from (100, 100): 50 across and -20 down, each times 0.1. The wheel
  // is scaled alike: 2 x 0.1 = 0.2.
  h.step();
  EXPECT_NEAR(Input::axis("Mouse X"), 5.0f, 1e-5);  // 50 px x 0.1
  EXPECT_NEAR(Input::axis("Mouse Y"), -2.0f, 1e-5);
  EXPECT_NEAR(Input::axis("Mouse ScrollWheel"), 0.2f, 1e-5);
  EXPECT_EQ(Input::mousePosition(), vec2(150, 80));
  // Motion and wheel belong to one frame: without new events they read 0 again, unlike key axes,
  // which hold their value.
  h.step();
  EXPECT_EQ(Input::axis("Mouse X"), 0.0f);
  EXPECT_EQ(Input::axis("Mouse ScrollWheel"), 0.0f);
}

TEST_F(InputTest, UnknownAxisReadsZeroAndIsLoggedOnce) {
  h.step();
  EXPECT_EQ(Input::axis("Horizonal"), 0.0f);
  // Asked twice with the same misspelt name, so the count of 1 below shows that a repeated read
  // does not flood the log.
  EXPECT_EQ(Input::axis("Horizonal"), 0.0f);
  EXPECT_FALSE(Input::buttonHeld("Fire9"));
  EXPECT_EQ(h.loggedCount("no axis named \"Horizonal\""), 1);
  EXPECT_EQ(h.loggedCount("no button named \"Fire9\""), 1);
}

TEST_F(InputTest, VirtualAxisAddsToTheRealOneUntilCleared) {
  h.key(Key::D, true);
  h.step(10);  // real 0.5
  Input::setVirtualAxis("Horizontal", 0.25f);
  EXPECT_NEAR(Input::axis("Horizontal"), 0.75f, 1e-4);
  // Setting replaces the earlier virtual value: 0.5 + 0.9 = 1.4, cut to 1. With the old 0.25 still
  // counted the sum would be 1.65.
  Input::setVirtualAxis("Horizontal", 0.9f);
  EXPECT_EQ(Input::axis("Horizontal"), 1.0f);  // key axes stay within -1..1
  // The virtual part reads back as it was set; the limit applies to the sum.
  EXPECT_EQ(Input::virtualAxis("Horizontal"), 0.9f);
  Input::setVirtualAxis("Mouse X", 3.0f);  // mouse axes are not clamped
  EXPECT_EQ(Input::axis("Mouse X"), 3.0f);
  Input::clearVirtualAxis("Horizontal");
  // Clearing removes the virtual share and leaves the real 0.5 of the held key untouched.
  EXPECT_NEAR(Input::axis("Horizontal"), 0.5f, 1e-4);
  Input::setVirtualAxis("Stick", -0.4f);  // a name of its own needs no real axis
  EXPECT_EQ(Input::axis("Stick"), -0.4f);
  EXPECT_FALSE(h.logged("no axis named"));
}

TEST_F(InputTest, VirtualButtonCountsAsTheNamedButton) {
  Input::pressVirtualButton("Fire1");
  h.step();
  EXPECT_TRUE(Input::buttonPressed("Fire1"));
  // The press shows under both queries, the general one that also covers keys and the one for
  // virtual buttons.
  EXPECT_TRUE(Input::virtualButtonPressed("Fire1"));
  h.step();
  EXPECT_TRUE(Input::buttonHeld("Fire1"));
  EXPECT_FALSE(Input::buttonPressed("Fire1"));
  Input::releaseVirtualButton("Fire1");
  h.step();
  EXPECT_TRUE(Input::buttonReleased("Fire1"));
  EXPECT_FALSE(Input::buttonHeld("Fire1"));

  // A quick press and release made between two frames still shows its press.
  Input::pressVirtualButton("Zoom");
  // "Zoom" was not set up beforehand; a virtual button needs no real button of that name.
  Input::releaseVirtualButton("Zoom");
  h.step();
  EXPECT_TRUE(Input::buttonPressed("Zoom"));
  h.step();
  EXPECT_TRUE(Input::buttonReleased("Zoom"));
}

// Presses a virtual button from its per-frame callback, as an on-screen control would.
class VirtualPresser : public Component {
 public:
  // One-shot request: the next onUpdate presses and resets it, so a single press is made however
  // many frames follow.
  bool pressNow = false;
  void onUpdate() override {
    if (pressNow) Input::pressVirtualButton("Jump");
    pressNow = false;
  }
};
class JumpReader : public Component {
 public:
  // One entry per frame, so the index tells in which frame the press was seen.
  std::vector<bool> pressed;
  void onUpdate() override { pressed.push_back(Input::buttonPressed("Jump")); }
};

TEST_F(InputTest, VirtualPressFromAPerFrameCallbackShowsOnceInTheNextFrame) {
  auto* reader = GameObject::create("reader")->addComponent<JumpReader>();  // runs before the presser
  auto* presser = GameObject::create("presser")->addComponent<VirtualPresser>();
  h.step();
  presser->pressNow = true;
  h.step(3);
  // Entry 0 is the step before the request. In entry 1 the reader has already run when the press
  // is made, entry 2 shows it, and entry 3 is false again because the edge lasts one frame.
  // Deferring the press gives components the same answer whatever order they update in.
  EXPECT_EQ(reader->pressed, (std::vector<bool>{false, false, true, false}));
}

TEST_F(InputTest, VirtualPressDuringTheUiDispatchShowsThisFrame) {
  h.step();
  // Between beginDispatch and endDispatch a virtual press counts for the running frame, so the
  // query after it is true with no step. Outside this pair it waits for the next frame.
  in.beginDispatch();
  Input::pressVirtualButton("Fire2");
  in.endDispatch();
  EXPECT_TRUE(Input::buttonPressed("Fire2"));
  h.step();
  // The edge is gone after one frame though nothing was released, so the button still reads as
  // held.
  EXPECT_FALSE(Input::buttonPressed("Fire2"));
  EXPECT_TRUE(Input::buttonHeld("Fire2"));
}

TEST_F(InputTest, MouseCanStandInForAFinger) {
  in.mouseAsTouch = true;
  in.mouseMove({40, 50});
  in.mouseButtonDown(MouseButton::Left);
  h.step();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::touch(0).position, vec2(40, 50));
  // Standing in for a finger does not take the mouse away from its button: the same click drives
  // both the touch and Fire1.
  EXPECT_TRUE(Input::buttonPressed("Fire1"));
  in.mouseMove({60, 50});
  h.step();
  EXPECT_EQ(Input::touch(0).phase, P::Moved);
  in.mouseButtonUp(MouseButton::Left);
  h.step();
  EXPECT_EQ(Input::touch(0).phase, P::Ended);
}

TEST_F(InputTest, ReleaseAllCancelsTouchesAndLetsKeysGo) {
  h.touchDown(5, 5);
  h.key(Key::W, true);
  in.mouseButtonDown(MouseButton::Right);
  h.step();
  // Like other input, the release shows after the next step. Keys and buttons get a normal release
  // edge, while the touch ends as Cancelled, so game code can tell it from a real lift.
  in.releaseAll();
  h.step();
  EXPECT_EQ(phases(), std::vector<P>{P::Cancelled});
  EXPECT_TRUE(Input::keyReleased(Key::W));
  EXPECT_TRUE(Input::mouseReleased(MouseButton::Right));
  h.step();
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_FALSE(Input::keyHeld(Key::W));
}

TEST(KeyNames, RoundTripAndAliases) {
  // Starts at 1, leaving value 0 out, and walks up to kKeyCount, so a key added to the enum is
  // covered as long as the values have no gaps.
  for (int i = 1; i < kKeyCount; ++i) {
    const Key k = static_cast<Key>(i);
    EXPECT_EQ(keyFromName(keyName(k)), k) << keyName(k);
  }
  EXPECT_EQ(keyFromName("Space"), Key::Space);
  EXPECT_EQ(keyFromName("ESC"), Key::Escape);
  EXPECT_EQ(keyFromName("7"), Key::Digit7);
  EXPECT_EQ(keyFromName("left_shift"), Key::LeftShift);
  // Unknown and empty names give an empty optional, not some default key.
  EXPECT_EQ(keyFromName("banana"), std::nullopt);
  EXPECT_EQ(keyFromName(""), std::nullopt);
}

TEST(ScreenTest, DefaultsAndHostSize) {
  testkit::Harness h;
  EXPECT_EQ(Screen::width(), 1280);
  EXPECT_EQ(Screen::height(), 720);
  // A height of 0 is raised to 1, which keeps a width-to-height ratio free of division by zero.
  Screen::setSize(800, 0);
  EXPECT_EQ(Screen::width(), 800);
  EXPECT_EQ(Screen::height(), 1);
}

}  // namespace
