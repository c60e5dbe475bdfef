// The distance score: the points of a kill by its distance, and the overlay it draws.

#include <gtest/gtest.h>

#include "engine/ui/Overlay.h"
#include "game/gameplay/ScoreManager.h"
#include "tests/testkit/Harness.h"

namespace {

// Adds kills to a score component alone in a scene, then checks the points it keeps and the labels
// it draws. Each test builds its own harness, and the scene's builder fills the score pointer, so
// the pointer is usable only once the scene has loaded. Points are checked right after each call,
// the overlay after a frame has drawn it.
TEST(ScoreManagerTest, PointsGrowWithTheDistanceBand) {
  testkit::Harness h;
  ScoreManager* score = nullptr;
  h.addScene("Score", [&](engine::Scene&) { score = engine::GameObject::create("Score")->addComponent<ScoreManager>(); });
  h.load("Score");
  h.step(1);
  struct Case {
    int score;
    float distance;
    int plus;
  };
  // Each expected value fits score * band * (1 + distance / 10) with the fraction dropped: 10 * 5
  // * 121 = 6050 at 1200, and 1 * 5 * 101.05 gives 505. The band is 1 up to and including 500, 2
  // at 600, 5 just above 1000 and 10 at 1600.
  const Case cases[] = {{10, 1200, 6050}, {10, 400, 410}, {10, 500, 510}, {10, 600, 1220}, {1, 1000.5f, 505},
                        {2, 1600, 3220}, {3, 0, 3}};
  int total = 0;
  for (const Case& c : cases) {
    score->AddScore(c.score, c.distance);
    total += c.plus;
    EXPECT_EQ(score->scorePlus, c.plus) << c.distance;
  }
  EXPECT_EQ(score->Score, total);
  // The cases end on distance 0, which replaces the latest distance but must not lower the best
  // one.
  EXPECT_EQ(score->BestDistance, 1600.0f);
  EXPECT_EQ(score->lastestDistance, 0.0f);
}

TEST(ScoreManagerTest, TheOverlayShowsTheLastKillForThreeSeconds) {
  testkit::Harness h;
  ScoreManager* score = nullptr;
  h.addScene("Score", [&](engine::Scene&) { score = engine::GameObject::create("Score")->addComponent<ScoreManager>(); });
  h.load("Score");
  h.step(1);
  score->AddScore(10, 1200);
  h.step(1);
  auto labels = [] {
    std::vector<std::string> out;
    for (const auto& c : engine::Overlay::commands())
      if (c.kind == engine::OverlayCommand::Kind::Label) out.push_back(c.text);
    return out;
  };
  const std::vector<std::string> shown = {"SCORE 6050", "BEST 1200 M.", "1200 M.\n+6050"};
  EXPECT_EQ(labels(), shown);
  const auto& first = engine::Overlay::commands().front();
  EXPECT_EQ(first.style.fontSize, 35);
  EXPECT_EQ(first.rect, (engine::Rect{20, 20, 300, 40}));
  EXPECT_EQ(first.textColor(), engine::Color::black());
  const auto& big = engine::Overlay::commands().back();
  EXPECT_EQ(big.rect, (engine::Rect{640 - 150, 360 - 50, 300, 100}));
  EXPECT_EQ(big.style.alignment, engine::TextAnchor::MiddleCenter);
  // The extra 0.05 s carries the clock past the three-second mark; the large label goes and the
  // two totals stay.
  h.stepSeconds(3.05);
  EXPECT_FALSE(score->showdistance);
  EXPECT_EQ(labels().size(), 2u);
}

}  // namespace
