// A panel over the level takes touch shooting away while it is up and gives it back 1.5 s
// of game time after it closes, so the press that closes it does not also aim and fire.

#include "tests/game/scenes/SceneFixture.h"

namespace scenetest {
namespace {

struct PanelTouchTest : SceneTest {};

TEST_F(PanelTouchTest, TouchShootingComesBackOneAndAHalfSecondsAfterThePauseCloses) {
  enterLevel(1);
  ASSERT_TRUE(h->press("PlayButton"));
  ASSERT_TRUE(h->stepUntil([] { return ObjectiveHandler::instance->Started; }, 10));
  ASSERT_TRUE(h->press("PauseBtn"));
  h->step(2);
  ASSERT_TRUE(shown("PausedPanel"));
  ASSERT_TRUE(h->press("ResumeBtn"));
  h->step(2);
  ASSERT_FALSE(shown("PausedPanel"));

  // Within the 1.5 s a hold longer than the aiming hold raises nothing.
  h->touchDown(640, 360);
  h->stepSeconds(1.0);
  EXPECT_FALSE(Gun::Zooming);
  h->touchUp();
  h->step(2);
  EXPECT_FALSE(bulletInFlight());

  h->stepSeconds(0.6);
  h->touchDown(640, 360);
  EXPECT_TRUE(h->stepUntil([] { return Gun::Zooming; }, 2));
  h->touchUp();
}

}  // namespace
}  // namespace scenetest
