// The score of the woods: a creature shot by input alone scores on the score display, and
// the HUD's top-left items keep clear of the display at every screen size.

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/ui/UiRect.h"
#include "game/gameplay/ScoreManager.h"
#include "tests/game/scenes/SceneFixture.h"

namespace scenetest {
namespace {

using engine::GameObject;

/// The middle of a creature's body, above its origin.
engine::vec3 bodyMiddle(const GameObject& creature) {
  const engine::Transform* body = creature.transform().find("Model/Body");
  const auto* box = body ? body->gameObject().getComponent<engine::BoxCollider>() : nullptr;
  return box ? body->localPosition() + box->center() : engine::vec3(0, 0.6f, 0);
}

/// The nearest creature whose body the view sees first; nullptr when none is in the open.
GameObject* creatureInTheOpen(const engine::vec3 eye) {
  GameObject* best = nullptr;
  float bestDistance = 1e9f;
  for (GameObject* e : GameObject::findGameObjectsWithTag("Enemy")) {
    const engine::vec3 to = e->transform().position() + bodyMiddle(*e) - eye;
    engine::RaycastHit hit;
    if (!engine::Physics::raycast(eye, glm::normalize(to), hit, glm::length(to) + 1, engine::Physics::kAllLayers,
                                  engine::TriggerHits::Ignore))
      continue;
    const engine::Transform* seen = hit.transform();
    if (!seen || (seen != &e->transform() && !seen->isChildOf(e->transform()))) continue;
    if (glm::length(to) < bestDistance) {
      bestDistance = glm::length(to);
      best = e;
    }
  }
  return best;
}

TEST_F(SceneTest, ACreatureShotInTheWoodsScoresOnTheScoreDisplay) {
  enterLevel(26);
  ScoreManager* score = engine::findObjectOfType<ScoreManager>();
  ASSERT_NE(score, nullptr) << "a level with creatures shows the score";
  ASSERT_TRUE(h->press("PlayButton"));
  ASSERT_TRUE(h->stepUntil([] { return ObjectiveHandler::instance->Started; }, 10));
  const int targets = ObjectiveHandler::instance->Enemies;
  int shots = 0;
  while (score->Score == 0 && shots < 4) {
    GameObject* creature = creatureInTheOpen(look().FPSCamera->transform().position());
    ASSERT_NE(creature, nullptr) << "a creature in the open";
    shootAt(*creature, bodyMiddle(*creature), toleranceFor(*creature, 0.2f));
    ++shots;
    h->step(2);
  }
  ASSERT_GT(score->Score, 0) << "after " << shots << " shots";
  EXPECT_EQ(score->Score, score->scorePlus) << "one kill";
  EXPECT_TRUE(score->showdistance);
  EXPECT_GT(score->lastestDistance, 10.0f);
  EXPECT_EQ(ObjectiveHandler::instance->Enemies, targets) << "a creature is not one of the bottles";
}

TEST_F(SceneTest, TheTopLeftItemsKeepClearOfTheScoreAtEveryScreenSize) {
  for (auto [w, h2] : {std::pair{1280, 720}, std::pair{1024, 768}, std::pair{800, 600}, std::pair{2560, 1080}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h2));
    engine::Screen::setSize(w, h2);
    enterLevel(27);
    ASSERT_TRUE(h->press("PlayButton"));
    h->step(2);
    for (const char* name : {"PauseBtn", "TargetPanel"}) {
      const GameObject* item = GameObject::find(name);
      ASSERT_NE(item, nullptr) << name;
      // Its top edge in screen pixels from the top: the score's lines end 100 px down.
      const engine::Rect r = item->getComponent<engine::UiRect>()->screenRect();
      EXPECT_GE(static_cast<float>(h2) - (r.y + r.height), 100.0f) << name;
    }
  }
  // A level without creatures keeps its HUD at the top and shows no score.
  engine::Screen::setSize(1280, 720);
  enterLevel(31);
  ASSERT_TRUE(h->press("PlayButton"));
  h->step(2);
  EXPECT_EQ(engine::findObjectOfType<ScoreManager>(), nullptr);
  const engine::Rect r = GameObject::find("PauseBtn")->getComponent<engine::UiRect>()->screenRect();
  EXPECT_LT(720 - (r.y + r.height), 40.0f);
}

}  // namespace
}  // namespace scenetest
