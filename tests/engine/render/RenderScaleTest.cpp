// The adaptive render scale in a simulated clock: frames cost a fixed part plus a part that
// grows with the pixels drawn (the square of the scale); the scale must settle where the slow
// frames fit the budget, without crushing the picture, and climb back when the load goes.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/render/RenderScale.h"

namespace {

using engine::AdaptiveRenderScale;

struct Load {
  double fixedMs, pixelMs;  // a frame at scale s costs fixedMs + pixelMs * s * s
};

// Runs `frames` frames; every seventh is 30 % slower (a hiccup). Returns the frame times.
std::vector<double> run(AdaptiveRenderScale& control, Load load, int frames) {
  std::vector<double> times;
  for (int i = 0; i < frames; ++i) {
    const double s = control.scale();
    const double ms = (load.fixedMs + load.pixelMs * s * s) * (i % 7 == 0 ? 1.3 : 1.0);
    times.push_back(ms);
    control.update(ms);
  }
  return times;
}

double percentile(std::vector<double> v, double p) {
  std::sort(v.begin(), v.end());
  return v[static_cast<std::size_t>(p * static_cast<double>(v.size() - 1))];
}

TEST(AdaptiveRenderScale, SettlesUnderTheBudgetAndClimbsBackWhenTheLoadGoes) {
  AdaptiveRenderScale control;
  control.budgetMs = 14;
  // Heavy: 22 ms at full scale.
  run(control, {4, 18}, 400);
  const std::vector<double> settled = run(control, {4, 18}, 400);
  EXPECT_LE(percentile(settled, 0.85), 14.0) << "the frames outside the hiccups fit the budget";
  EXPECT_GE(control.scale(), 0.6f) << "no lower than the load needs (0.71 fits)";
  EXPECT_LE(control.scale(), 0.75f);
  // Steady: the scale no longer moves once settled.
  const float held = control.scale();
  run(control, {4, 18}, 200);
  EXPECT_FLOAT_EQ(control.scale(), held);
  // Light again: back to full resolution.
  run(control, {2, 5}, 600);
  EXPECT_FLOAT_EQ(control.scale(), 1.0f);
}

TEST(AdaptiveRenderScale, AScaleThatWasTooSlowIsTriedAgainEverLessOften) {
  AdaptiveRenderScale control;
  control.budgetMs = 14;
  // Frames take 9 ms up to 0.6 and 16 ms above: 0.6 is well inside the budget, 0.65 over it.
  const auto frame = [](float scale) { return scale < 0.625f ? 9.0 : 16.0; };
  for (int i = 0; i < 2000; ++i) control.update(frame(control.scale()));
  const float settled = control.scale();
  ASSERT_NEAR(settled, 0.6f, 0.01f);
  // Each try of the step above costs a window of slow frames and a drop back.
  int drops = 0;
  float lowest = settled;
  for (int i = 0; i < 6000; ++i) {
    const float before = control.scale();
    control.update(frame(before));
    drops += control.scale() < before;
    lowest = std::min(lowest, control.scale());
  }
  EXPECT_LE(drops, 8) << "tries after 6, 12, 24, 48, 96, 96 ... windows: not one every few windows";
  EXPECT_GE(drops, 2) << "it keeps trying, in case the load went";
  EXPECT_GE(lowest, settled - 0.051f) << "a failed try drops back one step, no further";
  // When the load goes, it climbs as before.
  run(control, {2, 5}, 600);
  EXPECT_FLOAT_EQ(control.scale(), 1.0f);
}

TEST(AdaptiveRenderScale, StaysWithinItsLimitsAndOneStallDoesNotCrushIt) {
  AdaptiveRenderScale control;
  control.minScale = 0.5f;
  run(control, {40, 40}, 400);  // hopeless: 80 ms whatever the scale
  EXPECT_FLOAT_EQ(control.scale(), 0.5f);
  control.reset();
  EXPECT_FLOAT_EQ(control.scale(), 1.0f);
  // A single 200 ms frame among fast ones: the window's 90th percentile ignores it.
  for (int i = 0; i < 40; ++i) control.update(i == 5 ? 200 : 6);
  EXPECT_FLOAT_EQ(control.scale(), 1.0f);
}

TEST(AdaptiveRenderScale, TheFullViewAndTheScopeKeepTheirOwnScales) {
  AdaptiveRenderScale control;
  control.budgetMs = 14;
  // The full view is heavy (fits at 0.71); the world through the lens is light (fits at 1).
  const Load full{4, 18}, lens{3, 9};
  std::vector<double> afterSwitch;
  for (int turn = 0; turn < 8; ++turn) {
    const auto view = turn % 2 ? AdaptiveRenderScale::Windowed : AdaptiveRenderScale::Full;
    const Load load = turn % 2 ? lens : full;
    for (int i = 0; i < 300; ++i) {
      const double s = control.scale(view);
      const double ms = load.fixedMs + load.pixelMs * s * s;
      if (turn >= 4 && i < 20) afterSwitch.push_back(ms);
      control.update(ms, view);
    }
  }
  EXPECT_FLOAT_EQ(control.scale(AdaptiveRenderScale::Windowed), 1.0f);
  EXPECT_LE(control.scale(AdaptiveRenderScale::Full), 0.75f);
  // Raising or dropping the scope, the first frames already fit: each view starts at its own scale.
  EXPECT_LE(*std::max_element(afterSwitch.begin(), afterSwitch.end()), 14.0);
  control.reset();
  EXPECT_FLOAT_EQ(control.scale(AdaptiveRenderScale::Full), 1.0f);
  EXPECT_FLOAT_EQ(control.scale(AdaptiveRenderScale::Windowed), 1.0f);
}

}  // namespace

namespace {

TEST(AdaptiveRenderScale, EachSceneComesBackAtTheScaleItReached) {
  AdaptiveRenderScale control;
  control.budgetMs = 14;
  control.enterScene("Level");
  run(control, {4, 20}, 400);  // heavy: it settles low
  const float level = control.scale();
  ASSERT_LT(level, 0.9f);
  control.enterScene("Menu");
  EXPECT_EQ(control.scale(), level) << "a scene drawn for the first time goes on from the scale in use";
  run(control, {2, 3}, 2000);  // cheap: it climbs to full
  ASSERT_EQ(control.scale(), 1.0f);
  control.enterScene("Level");
  EXPECT_EQ(control.scale(), level) << "the level starts where it settled, not at the menu's full scale";
  const auto times = run(control, {4, 20}, 40);
  EXPECT_LE(percentile(times, 0.5), 14.0) << "no spell of slow frames on entering";
  control.reset();
  control.enterScene("Menu");
  EXPECT_EQ(control.scale(), 1.0f) << "a reset forgets every scene";
}

}  // namespace
