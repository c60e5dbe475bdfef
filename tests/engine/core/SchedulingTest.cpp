// Delayed calls and routines: game time, the factor 0 freeze, real-time waits, names,
// ending with their component and their scene; messages by name.

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "tests/testkit/Harness.h"

using namespace engine;

namespace {

// Counts calls and logs routine steps so that tests can tell in which frame scheduled work ran.
// Tests start work on the component by name or by message, advance the harness a known number of
// frames, then read its public fields. Names resolve through the table from methods(), so a member
// left out of it cannot be started by name. With frames of 0.1 s, every delay in the tests is a
// whole number of frames.
class Timer : public Component {
 public:
  int pings = 0;
  std::vector<std::string> steps;
  float damage = 0;
  bool gate = false;

  void Ping() { ++pings; }
  void ApplyDamage(float d) { damage += d; }
  // Passes through four kinds of wait in turn and logs after each, so the last entry in steps
  // tells which wait it is held at.
  Routine Sequence() {
    steps.push_back("begin");
    co_await WaitForSeconds{1.0f};
    steps.push_back("after 1s");
    co_await NextFrame{};
    steps.push_back("next frame");
    co_await WaitUntil{[this] { return gate; }};
    steps.push_back("gate");
    co_await EndOfFrame{};
    steps.push_back("end of frame");
  }
  Routine RealWait() {
    co_await WaitForSecondsRealtime{0.5f};
    steps.push_back("real");
  }
  // Absent from the method table because Outer calls it directly; a name is needed just for
  // starting by string.
  Routine Inner() {
    co_await WaitForSeconds{0.5f};
    steps.push_back("inner");
  }
  Routine Outer() {
    co_await Inner();
    steps.push_back("outer");
  }
  const MethodTable& methods() const override {
    // A function-local static is built on the first call and then shared by all Timer objects, so
    // the table holds member pointers and no instance.
    static const auto table = MethodTable::of<Timer>("Timer", [](auto& t) {
      t.call("Ping", &Timer::Ping);
      t.call("ApplyDamage", &Timer::ApplyDamage);
      t.routine("Sequence", &Timer::Sequence);
      t.routine("RealWait", &Timer::RealWait);
      t.routine("Outer", &Timer::Outer);
    });
    return table;
  }
};

struct SchedulingTest : ::testing::Test {
  // Members are built in declaration order, so the harness has to come before the object created
  // below.
  testkit::Harness h{0.1};  // 10 frames a second keeps the arithmetic plain
  Timer* timer = GameObject::create("timer")->addComponent<Timer>();
};

TEST_F(SchedulingTest, DelayedCallsRunInGameTimeAndStandStillAtFactorZero) {
  timer->invoke("Ping", 0.5f);
  // Four frames reach 0.4 s, one short of the 0.5 s delay.
  h.step(4);
  EXPECT_EQ(timer->pings, 0);
  Time::setTimeScale(0);
  h.step(50);
  EXPECT_EQ(timer->pings, 0);
  EXPECT_TRUE(timer->isInvoking("Ping"));
  Time::setTimeScale(1);
  // The 50 frozen frames added no game time, so this single frame goes from 0.4 to 0.5 s and the
  // call fires.
  h.step(1);
  EXPECT_EQ(timer->pings, 1);
  EXPECT_FALSE(timer->isInvoking());
}

TEST_F(SchedulingTest, RepeatingAndCancelledCalls) {
  timer->invokeRepeating("Ping", 0.1f, 0.2f);
  // The first number is the initial delay, the second the interval. Six frames reach 0.6 s, and
  // the next call would come at 0.7.
  h.step(6);  // due at 0.1, 0.3, 0.5
  EXPECT_EQ(timer->pings, 3);
  timer->cancelInvoke("Ping");
  h.step(10);
  EXPECT_EQ(timer->pings, 3);
}

TEST_F(SchedulingTest, UnknownNamesLogAndDoNothing) {
  timer->invoke("Nope", 0);
  EXPECT_FALSE(timer->isInvoking());
  EXPECT_TRUE(testkit::Harness::logged("\"Nope\" is not a method of Timer"));
  EXPECT_FALSE(timer->startRoutine("Nope"));
  EXPECT_TRUE(testkit::Harness::logged("\"Nope\" is not a routine of Timer"));
}

TEST_F(SchedulingTest, RoutineWaitsEachKind) {
  timer->startRoutine("Sequence");
  EXPECT_EQ(timer->steps, (std::vector<std::string>{"begin"}));  // runs at once to its first wait
  // Nine frames make 0.9 s, still inside the one-second wait; the tenth ends it.
  h.step(9);
  EXPECT_EQ(timer->steps.size(), 1u);
  h.step(1);
  EXPECT_EQ(timer->steps.back(), "after 1s");
  h.step(1);
  EXPECT_EQ(timer->steps.back(), "next frame");
  // The gate is shut, so extra frames do not move the routine on.
  h.step(5);
  EXPECT_EQ(timer->steps.back(), "next frame");
  timer->gate = true;
  h.step(1);
  EXPECT_EQ(timer->steps.back(), "end of frame");  // the gate and the end of that same frame
  EXPECT_EQ(h.engine().routineCount(), 0u);
}

TEST_F(SchedulingTest, RealTimeWaitsIgnoreTheFactor) {
  // Both routines run under factor 0: five frames give 0.5 s of real time, enough for RealWait,
  // while Sequence stays at its game-time wait.
  timer->startRoutine("RealWait");
  timer->startRoutine("Sequence");
  Time::setTimeScale(0);
  h.step(5);
  EXPECT_EQ(timer->steps, (std::vector<std::string>{"begin", "real"}));
}

TEST_F(SchedulingTest, AwaitingARoutineResumesAfterIt) {
  timer->startRoutine("Outer");
  h.step(4);
  EXPECT_TRUE(timer->steps.empty());
  // The inner wait ends at 0.5 s. By 0.6 s both entries are there, the awaited routine's first.
  h.step(2);
  EXPECT_EQ(timer->steps, (std::vector<std::string>{"inner", "outer"}));
}

TEST_F(SchedulingTest, StopByNameAndEndWithTheComponent) {
  timer->startRoutine("Sequence");
  timer->stopRoutine("Sequence");
  // Two seconds would carry a running Sequence past its first wait, so a single entry shows that
  // it was stopped.
  h.step(20);
  EXPECT_EQ(timer->steps.size(), 1u);
  timer->startRoutine("Sequence");
  timer->invoke("Ping", 0.5f);
  destroy(timer);
  // The gate stays shut in this test, so a routine that outlived its component would still be
  // waiting, and counted, after these frames.
  h.step(20);
  EXPECT_EQ(h.engine().routineCount(), 0u);
}

TEST_F(SchedulingTest, LeavingASceneDropsItsCallsAndRoutines) {
  static int fired = 0;
  // A local class cannot use the function's automatic variables, hence the static counter. It
  // keeps its value between runs in one process, so it is reset here.
  fired = 0;
  struct Late : Component {
    void Fire() { ++fired; }
    Routine Later() {
      co_await WaitForSeconds{0.5f};
      ++fired;
    }
    void onStart() override {
      invoke("Fire", 0.5f);
      startRoutine(Later());
      Scenes().load("b");  // takes effect at the end of this frame, after this call
      ++fired;
    }
    const MethodTable& methods() const override {
      static const auto t = MethodTable::of<Late>("Late", [](auto& b) { b.call("Fire", &Late::Fire); });
      return t;
    }
  };
  h.addScene("a", [](Scene&) { GameObject::create("late")->addComponent<Late>(); });
  h.addScene("b", [](Scene&) { GameObject::create("in b"); });
  h.load("a");
  h.step(1);
  EXPECT_EQ(fired, 1);
  EXPECT_EQ(Scenes().activeName(), "b");
  // Two seconds pass the 0.5 s delays of both the call and the routine. Had they survived the
  // change to "b", the count would be 3.
  h.step(20);
  EXPECT_EQ(fired, 1);
}

TEST_F(SchedulingTest, MessagesReachDeclaredReceiversOnly) {
  GameObject* child = GameObject::create("child", &timer->transform());
  EXPECT_TRUE(timer->gameObject().sendMessage("ApplyDamage", 10.0f));
  EXPECT_TRUE(timer->gameObject().sendMessage("ApplyDamage", 5));  // an int converts
  EXPECT_FLOAT_EQ(timer->damage, 15);
  // The quiet variant has to come first: the log is searched as a whole, so the message from the
  // plain send below would make the next check fail.
  EXPECT_FALSE(child->sendMessage("ApplyDamage", 1.0f, SendOptions::DontRequireReceiver));
  EXPECT_FALSE(testkit::Harness::logged("has no receiver"));
  EXPECT_FALSE(child->sendMessage("ApplyDamage", 1.0f));
  EXPECT_TRUE(testkit::Harness::logged("has no receiver"));
  // The child has no receiver of its own, so the message climbs to the timer on its parent: 15 + 1
  // = 16.
  EXPECT_TRUE(child->sendMessageUpwards("ApplyDamage", 1.0f));
  EXPECT_FLOAT_EQ(timer->damage, 16);
  EXPECT_FALSE(timer->gameObject().sendMessage("ApplyDamage", std::string("ten")));
  EXPECT_TRUE(testkit::Harness::logged("wrong type"));
}

}  // namespace
