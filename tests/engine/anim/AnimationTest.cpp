// Animation players in game time: normalized time, wrap modes, cross-fades, keyframed
// tracks, events, culling.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/core/Engine.h"
#include "tests/testkit/Harness.h"

using namespace engine;

namespace {

// Receives the clip event in EventsSendTheirMessageOncePerPass. Each call appends to heard, so its
// size is the number of times the event was sent.
class Listener : public Component {
 public:
  std::vector<std::string> heard;
  void EjectCase() { heard.push_back("EjectCase"); }
  // The event reaches EjectCase through this table, so the string registered here must match the
  // name given to clip->event. The static local builds the table once and every Listener shares
  // it.
  const MethodTable& methods() const override {
    static const auto table =
        MethodTable::of<Listener>("Listener", [](auto& t) { t.call("EjectCase", &Listener::EjectCase); });
    return table;
  }
};

// Each test gets its own fixture. Members are initialised in declaration order, so the harness
// exists before weapon is created and before the Animation is added to it.
class AnimationTest : public ::testing::Test {
 protected:
  testkit::Harness h{0.02};  // 50 frames per second: exact sums in the checks below
  GameObject* weapon = GameObject::create("weapon");
  Animation* anim = weapon->addComponent<Animation>();
};

TEST_F(AnimationTest, NormalizedTimeRunsInGameTimeAndFreezesAtFactorZero) {
  anim->addState("Bolt", 2.0f);
  // With the automatic start off, the first frame leaves Bolt alone and the timing counts from the
  // play call below.
  anim->playAutomatically = false;
  h.step();
  anim->play("Bolt");
  EXPECT_EQ(anim->state("Bolt")->normalizedTime(), 0.0f);
  h.step(50);  // 1 s
  EXPECT_NEAR(anim->state("Bolt")->normalizedTime(), 0.5f, 1e-5);
  Time::setTimeScale(0);
  h.step(50);
  EXPECT_NEAR(anim->state("Bolt")->normalizedTime(), 0.5f, 1e-5);
  // Half speed for 50 frames is 0.5 s of game time, a quarter of the 2 s state: 0.5 + 0.25 = 0.75.
  Time::setTimeScale(0.5f);
  h.step(50);
  EXPECT_NEAR(anim->state("Bolt")->normalizedTime(), 0.75f, 1e-5);
  Time::setTimeScale(1);
  anim->state("Bolt")->speed = 2;
  // 13 frames at speed 2 add 0.52 s, or 0.26 of the length. That would reach 1.01, so the state
  // ends and its time is held at 1.
  h.step(13);
  EXPECT_NEAR(anim->state("Bolt")->normalizedTime(), 1.0f, 1e-5);
  EXPECT_FALSE(anim->isPlaying("Bolt"));
}

TEST_F(AnimationTest, StateStartedInAFrameStandsAtZeroInIt) {
  // A state played by a per-frame callback is still at 0 when the animation runs that frame.
  anim->addState("Shoot", 1.0f);
  // The automatic start falls in this frame and leaves Shoot at 0. The play call then finds it
  // already playing and lets it go on, so one more frame gives 0.02.
  h.step();
  anim->play("Shoot");
  h.step();
  EXPECT_NEAR(anim->state("Shoot")->time, 0.02f, 1e-6);
}

TEST_F(AnimationTest, WrapModes) {
  anim->addState("once", 0.5f, WrapMode::Once);
  anim->addState("loop", 0.5f, WrapMode::Loop);
  anim->addState("clamp", 0.5f, WrapMode::ClampForever);
  struct Case {
    const char* state;
    bool playing;
    float normalized;
  };
  // One second is two lengths of a 0.5 s state. Once stops at 1, while Loop and ClampForever keep
  // playing and count on to 2: normalized time is not wrapped or clamped for them.
  for (const Case& c : {Case{"once", false, 1.0f}, Case{"loop", true, 2.0f}, Case{"clamp", true, 2.0f}}) {
    anim->play(c.state);
    h.step(50);  // 1 s
    EXPECT_EQ(anim->isPlaying(c.state), c.playing) << c.state;
    EXPECT_NEAR(anim->state(c.state)->normalizedTime(), c.normalized, 1e-4) << c.state;
    anim->stop();
    EXPECT_EQ(anim->state(c.state)->normalizedTime(), 0.0f) << c.state;
  }
}

TEST_F(AnimationTest, PlayKeepsAPlayingStateGoingAndStopRewinds) {
  anim->addState("Idle", 1.0f, WrapMode::Loop);
  anim->addState("Shoot", 1.0f);
  anim->play("Idle");
  h.step(10);
  anim->play("Idle");  // already playing alone: goes on
  EXPECT_NEAR(anim->state("Idle")->time, 0.2f, 1e-5);
  // A plain play replaces what was playing: Idle stops and is rewound at once, without waiting for
  // a frame.
  anim->play("Shoot");
  EXPECT_FALSE(anim->isPlaying("Idle"));
  EXPECT_EQ(anim->state("Idle")->time, 0.0f);
  h.step(6);
  anim->stop();
  anim->play("Shoot");  // stopped first: starts again
  EXPECT_EQ(anim->state("Shoot")->time, 0.0f);
}

TEST_F(AnimationTest, CrossFadeBlendsAndEndsInTheTargetState) {
  auto idle = std::make_shared<AnimationClip>("Idle", 1.0f, WrapMode::Loop);
  // A single key holds its value for the whole clip, so the object's y shows nothing but the
  // blend: 0 from Idle, -1 from Reload.
  idle->key("", AnimationClip::Property::Position, 0, vec3(0, 0, 0));
  auto reload = std::make_shared<AnimationClip>("Reload", 2.0f);
  reload->key("", AnimationClip::Property::Position, 0, vec3(0, -1, 0));
  anim->addClip(idle);
  anim->addClip(reload);
  h.step();  // plays the default clip (Idle) when it starts
  ASSERT_TRUE(anim->isPlaying("Idle"));

  anim->crossFade("Reload", 0.5f);
  h.step(13);  // 0.24 s into the fade (the first frame of Reload stands at 0 but the fade runs)
  EXPECT_TRUE(anim->isPlaying("Idle"));
  EXPECT_TRUE(anim->isPlaying("Reload"));
  const float w = anim->state("Reload")->weight;
  // 13 frames are 0.26 s of a 0.5 s fade: 0.26 / 0.5 = 0.52. The two weights add up to 1, so y is
  // 0.48 * 0 + 0.52 * -1 = -0.52.
  EXPECT_NEAR(w, 0.52f, 1e-4);
  EXPECT_NEAR(anim->state("Idle")->weight + w, 1.0f, 1e-5);
  EXPECT_NEAR(weapon->transform().localPosition().y, -w, 1e-4);

  // 28 frames in all make 0.56 s, past the fade's 0.5 s: Idle is stopped and Reload's weight is
  // exactly 1, not merely close to it.
  h.step(15);
  EXPECT_FALSE(anim->isPlaying("Idle"));
  EXPECT_TRUE(anim->isPlaying("Reload"));
  EXPECT_EQ(anim->state("Reload")->weight, 1.0f);
  EXPECT_NEAR(weapon->transform().localPosition().y, -1.0f, 1e-5);
}

TEST_F(AnimationTest, TracksMoveTheObjectAndNamedChildren) {
  GameObject* bolt = GameObject::create("Bolt", &weapon->transform());
  auto clip = std::make_shared<AnimationClip>("Work", 1.0f);
  // An empty path addresses the animated object itself, any other path a child by name. Values
  // between two keys are interpolated, so halfway gives z = -1 and 20 degrees.
  clip->key("Bolt", AnimationClip::Property::Position, 0, vec3(0, 0, 0))
      .key("Bolt", AnimationClip::Property::Position, 1, vec3(0, 0, -2))
      .key("", AnimationClip::Property::Rotation, 0, vec3(0, 0, 0))
      .key("", AnimationClip::Property::Rotation, 1, vec3(0, 0, 40))
      .key("Missing/Part", AnimationClip::Property::Scale, 0, vec3(2));  // no such child: skipped
  anim->addClip(clip);
  h.step(26);  // started in the first frame: 25 frames = 0.5 s
  EXPECT_NEAR(bolt->transform().localPosition().z, -1.0f, 1e-4);
  EXPECT_NEAR(weapon->transform().localEulerAngles().z, 20.0f, 1e-2);
  h.step(40);  // past the end: the end pose stays
  EXPECT_NEAR(bolt->transform().localPosition().z, -2.0f, 1e-4);
}

TEST_F(AnimationTest, EventsSendTheirMessageOncePerPass) {
  auto* listener = weapon->addComponent<Listener>();
  auto clip = std::make_shared<AnimationClip>("Bolt", 1.0f, WrapMode::Loop);
  clip->event(0.35f, "EjectCase");
  anim->addClip(clip);
  h.step(18);  // 0.34 s
  EXPECT_TRUE(listener->heard.empty());
  // The clip started by itself and stood at 0 in its first frame, so this 19th frame moves time
  // from 0.34 to 0.36 and passes the event at 0.35.
  h.step(1);
  EXPECT_EQ(listener->heard.size(), 1u);
  // Time runs from 0.36 to 1.36 and passes the event once more, at 1.35 in the second loop.
  h.step(50);  // one more loop
  EXPECT_EQ(listener->heard.size(), 2u);
}

// An unknown name gives false or null rather than a new state, and the log names both the object
// and the state asked for.
TEST_F(AnimationTest, UnknownStatesAreLoggedAndIgnored) {
  anim->addState("Idle", 1.0f);
  EXPECT_FALSE(anim->play("Reload"));
  EXPECT_FALSE(anim->crossFade("Reload", 0.5f));
  EXPECT_FALSE(anim->isPlaying("Reload"));
  EXPECT_EQ(anim->state("Reload"), nullptr);
  EXPECT_TRUE(h.logged("Animation on \"weapon\": no state named \"Reload\""));
}

TEST_F(AnimationTest, PlayQueuedWaitsForThePlayingStateToEnd) {
  anim->addState("died", 0.2f);
  anim->addState("gone", 1.0f);
  anim->play("died");
  anim->playQueued("gone");
  // 0.1 s, half of died's length, so the queued state must still wait.
  h.step(5);
  EXPECT_TRUE(anim->isPlaying("died"));
  EXPECT_FALSE(anim->isPlaying("gone"));
  // 16 frames make 0.32 s, past the 0.2 s of died, so gone has taken over.
  h.step(11);
  EXPECT_FALSE(anim->isPlaying("died"));
  EXPECT_TRUE(anim->isPlaying("gone"));
}

TEST_F(AnimationTest, CullingStopsTimeOffScreenUnlessAlwaysAnimating) {
  anim->addState("Idle", 1.0f, WrapMode::Loop);
  // The test is static and so shared by all Animation components. It is set back to null at the
  // end, or later tests would be culled too.
  Animation::visibilityTest = [](const GameObject&) { return false; };
  h.step(11);
  EXPECT_EQ(anim->state("Idle")->time, 0.0f);
  anim->cullingType = Animation::Culling::AlwaysAnimate;
  // No time was gathered while culled, so these 10 frames alone give 0.2 s, though the object
  // still counts as off screen.
  h.step(10);
  EXPECT_NEAR(anim->state("Idle")->time, 0.2f, 1e-5);
  Animation::visibilityTest = nullptr;
}

TEST_F(AnimationTest, AHiddenObjectDoesNotAnimate) {
  anim->addState("Idle", 1.0f, WrapMode::Loop);
  // The first frame starts Idle at 0 and the other ten bring it to 0.2 s. The ten frames spent
  // inactive add nothing, and reactivating does not rewind it.
  h.step(11);
  weapon->setActive(false);
  h.step(10);
  weapon->setActive(true);
  EXPECT_NEAR(anim->state("Idle")->time, 0.2f, 1e-5);
}

}  // namespace
