/*
 * Covers the view with a nearly opaque picture until X unloads the scene by name; that spelling
 * must match the name the scene is loaded under.
 */
#include "game/scenes/FullScreenPromotionPlaceholder.h"

#include "engine/core/Engine.h"
#include "game/scenes/SceneWidgets.h"

void buildFullScreenPromotionPlaceholder(engine::Scene&) {
  engine::GameObject* canvas = widgets::canvas("PromotionCanvas", 100);
  widgets::fullImage(canvas, "Picture", engine::Color{0.1f, 0.1f, 0.1f, 0.95f});
  widgets::button(canvas, "CloseButton", "X", engine::vec2(1, 1), engine::vec2(80, 80), engine::vec2(-60, -60),
                  [] { engine::Scenes().unload("FullScrenInstertitial"); });
}
