#include "game/scenes/MenuArt.h"

#include <map>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/Paths.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiRect.h"
#include "game/menus/sliderloading.h"
#include "game/scenes/SceneWidgets.h"

namespace menuart {
namespace {

engine::Color skinFallback(const std::string& skin) {
  if (skin == "blue") return {0.16f, 0.42f, 0.78f, 1};
  if (skin == "orange") return {0.92f, 0.55f, 0.12f, 1};
  if (skin == "red") return {0.78f, 0.2f, 0.18f, 1};
  if (skin == "grey") return {0.4f, 0.42f, 0.45f, 1};
  return {0.2f, 0.66f, 0.26f, 1};
}

// Lets the pictures under its object go while the object is hidden, and asks for them again
// when it shows: a loading panel shows for a few seconds, and its backdrop, bottles and bar
// need not stay in the renderer while the screen under it is used.
class PicturesWhileShown : public engine::Component {
 public:
  std::string typeName() const override { return "PicturesWhileShown"; }
  void onEnable() override {
    for (auto& [image, name] : letGo_)
      if (engine::Image* img = image.get()) img->texture = picture(name);
    letGo_.clear();
  }
  void onDisable() override {
    for (engine::Image* img : gameObject().getComponentsInChildren<engine::Image>(true))
      if (img->texture) {
        letGo_.emplace_back(img, img->texture->name());
        img->texture.reset();
      }
  }

 private:
  std::vector<std::pair<engine::Ref<engine::Image>, std::string>> letGo_;
};

}  // namespace

engine::TextureRef picture(const std::string& name) {
  // The file is read when a screen asks for a picture no screen holds, and kept as it is,
  // compressed (a few KB to a few hundred), by the texture made from it: its pixels are
  // decoded when the screen first draws it, and file and texture live as long as the screens
  // that show it (a screen left behind gives its pictures back; the next to show one reads the
  // file again, in well under a millisecond). A file that cannot be read or decoded is
  // remembered, so it is logged once.
  struct Entry {
    bool unusable = false;
    std::weak_ptr<engine::Texture> texture;
  };
  static std::map<std::string, Entry> cache;
  Entry& e = cache[name];
  if (e.unusable) return nullptr;
  if (auto t = e.texture.lock()) return t;
  const std::string path = engine::Paths::assetsDir() + "/menus/" + name + ".png";
  auto bytes = std::make_shared<std::string>();
  if (!engine::Paths::readFile(path, *bytes)) {
    engine::logWarning("Menu picture \"" + path + "\" cannot be read; a plain colour stands in");
    e.unusable = true;
    return nullptr;
  }
  engine::TextureRef t = engine::Texture::decodeDeferred(std::move(bytes), name);
  e.unusable = !t;  // not a picture: logged once, a plain colour from now on
  e.texture = t;
  return t;
}

std::array<engine::TextureRef, 3> gunFinishes() {
  // Held by the screens that use them, like every picture: a level keeps the one on its rifle
  // alive in the renderer, and the other two go with the weapon screen. The plain colours that
  // stand in for missing files are made once.
  static const std::array<engine::TextureRef, 3> fallback = {engine::Texture::solid({0.76f, 0.66f, 0.46f, 1}),
                                                             engine::Texture::solid({0.3f, 0.42f, 0.24f, 1}),
                                                             engine::Texture::solid({0.3f, 0.32f, 0.36f, 1})};
  std::array<engine::TextureRef, 3> out;
  for (std::size_t i = 0; i < out.size(); ++i) {
    out[i] = picture("finish" + std::to_string(i + 1));
    if (!out[i]) out[i] = fallback[i];
  }
  return out;
}

engine::Image* pictureImage(engine::GameObject* parent, const std::string& name, const std::string& pic,
                            engine::vec2 anchor, engine::vec2 size, engine::vec2 pos, engine::Color fallback) {
  engine::TextureRef t = picture(pic);
  engine::Image* img = widgets::image(parent, name, anchor, size, pos, t ? engine::Color::white() : fallback);
  img->texture = t;
  return img;
}

engine::Image* fullPicture(engine::GameObject* parent, const std::string& name, const std::string& pic,
                           engine::Color fallback) {
  engine::TextureRef t = picture(pic);
  engine::Image* img = widgets::fullImage(parent, name, t ? engine::Color::white() : fallback);
  img->texture = t;
  return img;
}

engine::Button* button(engine::GameObject* parent, const std::string& name, const std::string& label,
                       engine::vec2 anchor, engine::vec2 size, engine::vec2 pos, const std::string& skin,
                       int fontSize) {
  engine::Image* bg = pictureImage(parent, name, "button_" + skin, anchor, size, pos, skinFallback(skin));
  auto* b = bg->gameObject().addComponent<engine::Button>();
  const int fs = fontSize > 0 ? fontSize : static_cast<int>(size.y * 0.42f);
  // The label sits a little above the middle: the skin's lower edge is its shadow.
  widgets::text(&bg->gameObject(), "Label", label, engine::vec2(0.5f), size, engine::vec2(0, 3), fs);
  return b;
}

engine::Button* iconButton(engine::GameObject* parent, const std::string& name, const std::string& icon,
                           engine::vec2 anchor, float size, engine::vec2 pos) {
  engine::Image* bg = pictureImage(parent, name, icon, anchor, engine::vec2(size), pos, skinFallback("orange"));
  return bg->gameObject().addComponent<engine::Button>();
}

engine::Image* panel(engine::GameObject* parent, const std::string& name, engine::vec2 anchor, engine::vec2 size,
                     engine::vec2 pos) {
  engine::Image* img = pictureImage(parent, name, "panel", anchor, size, pos, engine::Color{0.08f, 0.1f, 0.16f, 0.88f});
  img->raycastTarget = true;  // a panel takes the presses meant for what lies under it
  return img;
}

engine::Text* title(engine::GameObject* parent, const std::string& name, const std::string& text, engine::vec2 anchor,
                    engine::vec2 size, engine::vec2 pos, int fontSize, engine::Color color) {
  widgets::text(parent, name + "Shadow", text, anchor, size, pos + engine::vec2(3, -4), fontSize,
                engine::TextAnchor::MiddleCenter, engine::Color{0, 0, 0, 0.55f});
  return widgets::text(parent, name, text, anchor, size, pos, fontSize, engine::TextAnchor::MiddleCenter, color);
}

}  // namespace menuart

namespace menuart {

engine::GameObject* loadingPanel(engine::GameObject* parent, const std::string& name, const std::string& hint) {
  using engine::vec2;
  engine::Image* cover = fullPicture(parent, name, "bg_loading", engine::Color{0.05f, 0.06f, 0.09f, 0.97f});
  engine::GameObject* root = &cover->gameObject();
  root->addComponent<PicturesWhileShown>();
  auto* bar = root->addComponent<sliderloading>();
  engine::GameObject* whole = &pictureImage(root, "Bottle", "bottle", vec2(0.5f), vec2(120, 240), vec2(0, 90),
                                            engine::Color{0.2f, 0.55f, 0.3f, 1})->gameObject();
  engine::GameObject* broken = &pictureImage(root, "BrokenBottle", "bottle_broken", vec2(0.5f), vec2(120, 240),
                                             vec2(0, 90), engine::Color{0.2f, 0.55f, 0.3f, 0.5f})->gameObject();
  broken->setActive(false);
  title(root, "LoadingTitle", hint, vec2(0.5f), vec2(900, 70), vec2(0, -80), 40, engine::Color::white());

  // The bar: a rounded track, a fill stretched from the left by the slider, the percentage.
  engine::Image* track = pictureImage(root, "LoadingBar", "bar_track", vec2(0.5f), vec2(640, 48), vec2(0, -170),
                                      engine::Color{0.1f, 0.1f, 0.12f, 1});
  auto* slider = track->gameObject().addComponent<engine::Slider>();
  slider->interactable = false;  // it only shows progress
  slider->disabledColor = engine::Color::white();
  engine::GameObject* area = widgets::group(&track->gameObject(), "FillArea");
  engine::UiRect* areaRect = area->getComponent<engine::UiRect>();
  areaRect->sizeDelta = vec2(-14, -14);
  engine::Image* fill = fullPicture(area, "Fill", "bar_fill", engine::Color{0.98f, 0.7f, 0.15f, 1});
  slider->fillRect = fill->rect();
  slider->setValueWithoutNotify(0);
  engine::Text* percent = widgets::text(&track->gameObject(), "Percent", "0%", vec2(0.5f), vec2(200, 44), vec2(0), 26);
  bar->loadingslider = slider;
  bar->loadingtext = percent;
  bar->BottleObject = whole;
  bar->BrokenBottle = broken;
  root->setActive(false);
  return root;
}

}  // namespace menuart
