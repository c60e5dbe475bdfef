#pragma once
// The game's own cross-promotion on screen: the full-screen promotion scene and the small
// promotion icon that screens and panels place where a player looks.

#include "engine/core/Math.h"

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

/// "FullScrenInstertitial": loaded on top of another scene, a picture of a promoted app with
/// a store button and a close button.
void buildPromotionScene(engine::Scene& scene);

/// A framed promotion icon (its icon button opens the store page) with its close control,
/// under a UI parent at an anchor and offset in canvas units; returns the widget's object.
engine::GameObject* addPromotionIcon(engine::GameObject* parent, engine::vec2 anchor, engine::vec2 pos,
                                     float size = 150);
