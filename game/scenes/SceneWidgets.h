#pragma once
// Small builders for what the scenes are made of: canvases, texts, images, buttons and
// simple lit shapes, each a new object under a parent (nullptr: the scene root).

#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/render/Material.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace widgets {

/// A root canvas laid out for 1280 x 720, scaling with the screen.
engine::GameObject* canvas(const std::string& name, int sortOrder = 0);
/// An empty UI object filling its parent (a panel or a group to show and hide).
engine::GameObject* group(engine::GameObject* parent, const std::string& name);
/// A plain coloured image at an anchor of the parent, `size` canvas units, offset by `pos`.
engine::Image* image(engine::GameObject* parent, const std::string& name, engine::vec2 anchor, engine::vec2 size,
                     engine::vec2 pos, engine::Color color);
/// An image filling its parent.
engine::Image* fullImage(engine::GameObject* parent, const std::string& name, engine::Color color);
/// A text at an anchor of the parent.
engine::Text* text(engine::GameObject* parent, const std::string& name, const std::string& content, engine::vec2 anchor,
                   engine::vec2 size, engine::vec2 pos, int fontSize,
                   engine::TextAnchor align = engine::TextAnchor::MiddleCenter,
                   engine::Color color = engine::Color::white());
/// A button with a centred label; `onClick` is bound first when given.
engine::Button* button(engine::GameObject* parent, const std::string& name, const std::string& label,
                       engine::vec2 anchor, engine::vec2 size, engine::vec2 pos, std::function<void()> onClick = {},
                       engine::Color color = engine::Color{0.16f, 0.42f, 0.72f, 0.95f});

/// A lit box of full size `size` at a local position.
engine::GameObject* box(engine::GameObject* parent, const std::string& name, engine::vec3 size, engine::vec3 pos,
                        engine::Color color, engine::vec3 euler = engine::vec3(0.0f));
/// A lit upright cylinder, `pos` its centre.
engine::GameObject* cylinder(engine::GameObject* parent, const std::string& name, float radius, float height,
                             engine::vec3 pos, engine::Color color);
/// A lit upright cone standing on `pos`.
engine::GameObject* cone(engine::GameObject* parent, const std::string& name, float radius, float height,
                         engine::vec3 pos, engine::Color color);
engine::GameObject* sphere(engine::GameObject* parent, const std::string& name, float radius, engine::vec3 pos,
                           engine::Color color, engine::vec3 scale = engine::vec3(1.0f));
/// A flat ground rectangle facing up, its centre at `pos`.
engine::GameObject* ground(engine::GameObject* parent, const std::string& name, float width, float depth,
                           engine::vec3 pos, engine::Color color);
/// Gives a shape made by the builders above a static collider of its own triangles; returns it.
engine::GameObject* solid(engine::GameObject* shape);
/// A directional light shining along the given Euler angles.
engine::GameObject* sun(engine::GameObject* parent, engine::vec3 euler, engine::Color color, float intensity = 1);

}  // namespace widgets
