#include "game/scenes/ScoreDisplay.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Overlay.h"
#include "engine/ui/UiRect.h"
#include "game/gameplay/ScoreManager.h"
#include "game/scenes/EnemyData.h"

namespace {

using engine::vec2;

// The score manager draws its two lines in screen pixels from (20, 20): SCORE down to 60,
// BEST down to 100, 300 wide.
constexpr float kScoreLeft = 20, kScoreTop = 20, kScoreWidth = 300, kScoreBottom = 100;
constexpr float kGap = 8;

/// Keeps the HUD items it holds below the score's lines at the screen size of each frame (the
/// score is in pixels, the HUD's canvas units scale with the screen).
class ClearOfScore : public engine::Component {
 public:
  engine::Ref<engine::Canvas> canvas;
  std::vector<std::pair<engine::Ref<engine::UiRect>, vec2>> items;  // each with its place when built

  void onUpdate() override {
    const engine::Canvas* c = canvas.get();
    if (!c) return;
    const float scale = std::max(c->scaleFactor(), 1e-3f);
    const float below = (kScoreBottom + kGap) / scale;  // canvas units from the top
    const float height = static_cast<float>(engine::Screen::height()) / scale;
    for (auto& [rect, at] : items) {
      engine::UiRect* r = rect.get();
      if (!r) continue;
      r->anchoredPosition = at;
      const engine::Rect placed = r->canvasRect();
      const float top = height - (placed.y + placed.height);
      r->anchoredPosition = at - vec2(0, std::max(0.0f, below - top));
    }
  }
  std::string typeName() const override { return "ClearOfScore"; }
};

/// A light panel under the score's two lines: black letters stay readable over the woods and
/// over the scope's black mask.
class ScoreBackdrop : public engine::Component {
 public:
  void onOverlay() override {
    engine::OverlayStyle style;
    style.backgroundColor = engine::Color{1, 1, 1, 0.6f};
    const float pad = 10;
    engine::Overlay::box(
        engine::Rect{kScoreLeft - pad, kScoreTop - 4, kScoreWidth + 2 * pad, kScoreBottom - kScoreTop + 8}, {}, style);
  }
  std::string typeName() const override { return "ScoreBackdrop"; }
};

}  // namespace

void buildScoreDisplay(engine::GameObject* hud, int level) {
  const EnemyLevel* data = EnemyData::shared().level(level);
  if (!data || (data->creatures.empty() && data->spawners.empty())) return;
  // Overlay drawings follow the order their components were made in: the backdrop after the
  // scope's mask, the score's letters after the backdrop.
  engine::GameObject* go = engine::GameObject::create("ScoreManager");
  go->addComponent<ScoreBackdrop>();
  go->addComponent<ScoreManager>();

  if (!hud) return;
  auto* room = go->addComponent<ClearOfScore>();
  room->canvas = hud->getComponent<engine::Canvas>();
  for (const char* name : {"PauseBtn", "RccCanvas/TargetPanel", "RccCanvas/ArcheryCounter"})
    if (engine::Transform* t = hud->transform().find(name))
      if (auto* r = t->gameObject().getComponent<engine::UiRect>()) room->items.emplace_back(r, r->anchoredPosition);
}
