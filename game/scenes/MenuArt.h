#pragma once
// The pictures of the screens around a level (button skins, panels, the mode pictures,
// the maker's mark, the title picture, the weapon finishes), drawn by tools/menuart into
// the assets' "menus" folder. Each file is read once per run; its pixels are decoded when it
// is first drawn and given back when no screen shows it any more.
// A missing or broken picture is logged once and reads as empty: the widget keeps its plain colour.

#include <array>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace menuart {

/// assets/menus/NAME.png, shared while anything holds it; nullptr when it cannot be read.
engine::TextureRef picture(const std::string& name);
/// The three weapon finishes put on the rifle (index 0: Gun1 ... 2: Gun3), shared as pictures are.
std::array<engine::TextureRef, 3> gunFinishes();

// [SECTION] Widgets of the menus, on the 1280 x 720 canvas of game/scenes/SceneWidgets

/// An image showing a picture (white tint) at an anchor of the parent; `fallback` colours it when the picture is missing.
engine::Image* pictureImage(engine::GameObject* parent, const std::string& name, const std::string& picture,
                            engine::vec2 anchor, engine::vec2 size, engine::vec2 pos,
                            engine::Color fallback = engine::Color{0.2f, 0.2f, 0.25f, 1});
/// A picture filling its parent.
engine::Image* fullPicture(engine::GameObject* parent, const std::string& name, const std::string& picture,
                           engine::Color fallback);
/// A button on a skin ("green", "blue", "orange", "red", "grey", "level"; the picture "button_" + skin)
/// with a white label, its child 0.
engine::Button* button(engine::GameObject* parent, const std::string& name, const std::string& label,
                       engine::vec2 anchor, engine::vec2 size, engine::vec2 pos, const std::string& skin = "green",
                       int fontSize = 0);
/// A round icon button (back arrow, close): `icon` is a picture name.
engine::Button* iconButton(engine::GameObject* parent, const std::string& name, const std::string& icon,
                           engine::vec2 anchor, float size, engine::vec2 pos);
/// A rounded, dark panel with a lighter border.
engine::Image* panel(engine::GameObject* parent, const std::string& name, engine::vec2 anchor, engine::vec2 size,
                     engine::vec2 pos);
/// A title text over a drop shadow (a sibling named NAME + "Shadow", drawn first).
engine::Text* title(engine::GameObject* parent, const std::string& name, const std::string& text, engine::vec2 anchor,
                    engine::vec2 size, engine::vec2 pos, int fontSize, engine::Color color = engine::Color{1, 0.86f, 0.3f, 1});

}  // namespace menuart

namespace menuart {

/// A full-screen loading panel (hidden): a dark cover, a hint, a bottle that breaks near the
/// end and a bar filled by `sliderloading` in 10 s. Returns the panel object.
engine::GameObject* loadingPanel(engine::GameObject* parent, const std::string& name, const std::string& hint);

}  // namespace menuart
