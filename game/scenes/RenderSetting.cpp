/*
 * Turns the stored resolution choice into scale values on the render system, and builds the menu
 * button that flips it. The sign of hostScale is tested first: a positive or negative value
 * outranks the stored choice, and at zero the choice decides. A press on the button saves the new
 * choice, applies it to the running engine, then rewrites the button's text.
 */
#include "game/scenes/RenderSetting.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/platform/Settings.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/scenes/MenuArt.h"

float RenderSetting::hostScale = 0;

bool RenderSetting::sharp() { return engine::Settings::getInt(kKey, 0) == 2; }

void RenderSetting::setSharp(bool sharp) {
  engine::Settings::setInt(kKey, sharp ? 2 : 1);
  engine::Settings::save();
  apply(engine::Engine::current().system<engine::RenderSystem>());
}

void RenderSetting::apply(engine::RenderSystem& render) {
  if (hostScale > 0) {
    render.adaptiveRenderScale = false;
    render.renderScale = hostScale;
    return;
  }
  // Either way the view starts again at full resolution; Auto lowers it only when frames run late.
  render.adaptiveRenderScale = hostScale < 0 || !sharp();
  render.adaptiveScale.reset();
  render.renderScale = 1;
}

std::string RenderSetting::label() {
  // Rounded rather than cut off, so a scale of 0.667 reads 67 % and not 66 %.
  if (hostScale > 0) return "Render: " + std::to_string(static_cast<int>(std::lround(hostScale * 100))) + " %";
  return hostScale == 0 && sharp() ? "Render: Sharp" : "Render: Auto";
}

engine::Button* RenderSetting::addToggle(engine::GameObject* parent, engine::vec2 anchor, engine::vec2 size,
                                         engine::vec2 pos) {
  engine::Button* toggle = menuart::button(parent, "RenderScaleBtn", label(), anchor, size, pos, "blue", 22);
  toggle->interactable = hostScale == 0;
  toggle->onClick.add([b = engine::Ref<engine::Button>(toggle)] {
    // The choice must be flipped before label() is called, because label() reads it back from the
    // settings.
    setSharp(!sharp());
    if (engine::Button* button = b.get())
      if (auto* text = button->gameObject().getComponentInChildren<engine::Text>()) text->text = label();
  });
  return toggle;
}
