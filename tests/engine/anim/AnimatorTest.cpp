// Animators: trigger, parameter and exit-time transitions, blending, bad names.

#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "tests/testkit/Harness.h"

using namespace engine;
using Mode = Animator::Condition::Mode;
using Type = Animator::ParameterType;

namespace {

// Drives a small state machine frame by frame at 0.02 s and reads back its state, time and pose.
// Each test adds states, parameters and transitions to the fixture's animator first, then
// alternates setting a parameter with h.step(), since it is the step that evaluates transitions.
// The harness is declared first, so it is constructed before the object and animator and outlives
// the test body. Expected values come from counting frames, where the first frame only enters the
// initial state at time 0.
class AnimatorTest : public ::testing::Test {
 protected:
  testkit::Harness h{0.02};
  GameObject* picture = GameObject::create("startimage");
  Animator* anim = picture->addComponent<Animator>();
};

TEST_F(AnimatorTest, TriggersMoveTheMachineAndAreSpent) {
  anim->addState("shown", 1.0f, true);
  anim->addState("faded", 1.0f);
  anim->addParameter("fadeout", Type::Trigger);
  anim->addParameter("fadein", Type::Trigger);
  anim->addTransition("shown", "faded").when("fadeout");
  anim->addTransition("faded", "shown").when("fadein");
  // No start state is named anywhere: the first step enters the state that was added first.
  h.step();
  EXPECT_EQ(anim->currentStateName(), "shown");
  anim->setTrigger("fadeout");
  h.step();
  EXPECT_EQ(anim->currentStateName(), "faded");
  EXPECT_FALSE(anim->triggerSet("fadeout"));  // used by the transition

  // A trigger with no transition from here waits until one can use it.
  anim->setTrigger("fadeout");
  h.step(3);
  EXPECT_EQ(anim->currentStateName(), "faded");
  EXPECT_TRUE(anim->triggerSet("fadeout"));
  // Without this reset the waiting "fadeout" would take the machine back to "faded" as soon as
  // "fadein" brought it to "shown".
  anim->resetTrigger("fadeout");
  anim->setTrigger("fadein");
  h.step();
  EXPECT_EQ(anim->currentStateName(), "shown");
  h.step(2);
  EXPECT_EQ(anim->currentStateName(), "shown");  // the reset trigger did not fire
}

TEST_F(AnimatorTest, ExitTimeWaitsForTheStateToPlayThatFar) {
  anim->addState("intro", 1.0f);
  anim->addState("idle", 1.0f, true);
  // The reference matters: the exit-time fields are set after the call, and a copy would leave the
  // machine's own transition unchanged.
  auto& t = anim->addTransition("intro", "idle");
  t.hasExitTime = true;
  t.exitTime = 0.5f;
  h.step(25);  // the first frame stands at 0: 24 frames = 0.48
  EXPECT_EQ(anim->currentStateName(), "intro");
  EXPECT_NEAR(anim->normalizedTime(), 0.48f, 1e-5);
  // Frame 26 stands at 25 x 0.02 = 0.50, which reaches the exit time. The new state then begins at
  // exactly 0, with nothing carried over.
  h.step();
  EXPECT_EQ(anim->currentStateName(), "idle");
  EXPECT_EQ(anim->normalizedTime(), 0.0f);
}

TEST_F(AnimatorTest, ParameterConditions) {
  struct Case {
    const char* what;
    Type type;
    Mode mode;
    float threshold;
    std::function<void()> set;
    bool moves;
  };
  // The lambdas reach anim through the captured this pointer, so each one acts on the animator
  // that the loop below has just assigned, not on the fixture's first one.
  const std::vector<Case> cases = {
      {"bool set", Type::Bool, Mode::If, 0, [&] { anim->setBool("p", true); }, true},
      {"bool not set", Type::Bool, Mode::IfNot, 0, [&] { anim->setBool("p", true); }, false},
      {"float above", Type::Float, Mode::Greater, 0.5f, [&] { anim->setFloat("p", 0.7f); }, true},
      {"float not above", Type::Float, Mode::Greater, 0.5f, [&] { anim->setFloat("p", 0.5f); }, false},
      {"float below", Type::Float, Mode::Less, 0.5f, [&] { anim->setFloat("p", 0.1f); }, true},
      {"int equal", Type::Int, Mode::Equals, 3, [&] { anim->setInt("p", 3); }, true},
      {"int not equal", Type::Int, Mode::NotEqual, 3, [&] { anim->setInt("p", 3); }, false},
  };
  for (const Case& c : cases) {
    testkit::Harness local{0.02};
    anim = GameObject::create("a")->addComponent<Animator>();
    anim->addState("a");
    anim->addState("b");
    // The starting value must not satisfy the condition yet. For Less with threshold 0.5 that
    // takes 1.0, because a default of 0 would already be below it and move the machine in the
    // first step. For Greater 0.5 and Equals 3, 0 does the job.
    anim->addParameter("p", c.type, c.mode == Mode::IfNot ? 0 : (c.mode == Mode::Less ? 1.0f : 0.0f));
    anim->addTransition("a", "b").when("p", c.mode, c.threshold);
    if (c.mode == Mode::IfNot || c.mode == Mode::NotEqual) {  // these hold before the set: check they stop holding
      c.set();
      local.step(2);
      EXPECT_EQ(anim->currentStateName(), "a") << c.what;
      continue;
    }
    // One step with the default value shows that the later move is caused by the set and not by
    // the transition alone.
    local.step();
    EXPECT_EQ(anim->currentStateName(), "a") << c.what;
    c.set();
    local.step();
    // The "float not above" case sets exactly the threshold, 0.5, and must stay: Greater is
    // strict.
    EXPECT_EQ(anim->currentStateName() == "b", c.moves) << c.what;
  }
}

TEST_F(AnimatorTest, TransitionWithADurationBlendsThenArrives) {
  // Each clip has a single key, so its height is constant: 0 for low and 2 for high. The object's
  // y is then twice the blend weight and shows directly how far the blend has come.
  auto low = std::make_shared<AnimationClip>("low", 1.0f);
  low->key("", AnimationClip::Property::Position, 0, vec3(0, 0, 0));
  auto high = std::make_shared<AnimationClip>("high", 1.0f);
  high->key("", AnimationClip::Property::Position, 0, vec3(0, 2, 0));
  anim->addState("low", low);
  anim->addState("high", high);
  anim->addParameter("up", Type::Trigger);
  anim->addTransition("", "high").when("up").duration = 0.2f;  // from any state
  h.step();
  anim->setTrigger("up");
  // Six frames are one at weight 0 plus five of 0.02 s, so 0.1 of 0.2 s: weight 0.5, y = 1.
  h.step(6);  // the frame that starts the blend, then 0.1 s
  EXPECT_TRUE(anim->isInTransition());
  EXPECT_EQ(anim->nextStateName(), "high");
  EXPECT_NEAR(picture->transform().localPosition().y, 1.0f, 1e-4);
  // Five more frames complete the 0.2 s; the target becomes the current state and y is its full 2.
  h.step(5);
  EXPECT_FALSE(anim->isInTransition());
  EXPECT_EQ(anim->currentStateName(), "high");
  EXPECT_NEAR(picture->transform().localPosition().y, 2.0f, 1e-5);
  anim->setTrigger("up");
  h.step(3);
  EXPECT_FALSE(anim->isInTransition());  // no transition into the state it is in
}

TEST_F(AnimatorTest, PlayJumpsAndTimeFreezesAtFactorZero) {
  anim->addState("idle", 2.0f, true);
  anim->addState("death", 1.0f);
  h.step();
  // play() needs no transition between the states, and its second argument is a normalized start
  // time: a quarter of the way in.
  EXPECT_TRUE(anim->play("death", 0.25f));
  Time::setTimeScale(0);
  h.step(10);
  EXPECT_EQ(anim->currentStateName(), "death");
  EXPECT_NEAR(anim->normalizedTime(), 0.25f, 1e-6);
  Time::setTimeScale(1);
  // 100 frames are 2 s, twice the length of "death", so the time would pass 1 if it were not held
  // there.
  h.step(100);
  EXPECT_EQ(anim->normalizedTime(), 1.0f);  // a state that does not loop stops at its end
}

TEST_F(AnimatorTest, BadNamesAreLoggedOnceAndIgnored) {
  anim->addState("idle");
  anim->addParameter("speed", Type::Float);
  for (int i = 0; i < 3; ++i) {
    anim->setTrigger("fadeot");
    // The parameter exists but is a Float, so this takes the wrong-type path, separate from the
    // unknown name above. Three rounds of each must leave one log line each.
    anim->setTrigger("speed");
  }
  EXPECT_FALSE(anim->play("nowhere"));
  EXPECT_EQ(h.loggedCount("Animator on \"startimage\": no parameter named \"fadeot\""), 1);
  EXPECT_EQ(h.loggedCount("parameter \"speed\" is of another type"), 1);
  EXPECT_TRUE(h.logged("no state named \"nowhere\""));
  // The refused calls must leave the machine usable: it still enters its first state.
  h.step();
  EXPECT_EQ(anim->currentStateName(), "idle");
}

}  // namespace
