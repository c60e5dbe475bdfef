#include "game/scenes/PromotionScene.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "game/ads/AdIcon_Shower.h"
#include "game/ads/FullScreen_IntersController.h"
#include "game/scenes/SceneWidgets.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::Ref;
using engine::vec2;

const vec2 kCentre{0.5f, 0.5f};
constexpr Color kFrame{0.96f, 0.78f, 0.22f, 1};
constexpr Color kPanel{0.08f, 0.1f, 0.14f, 0.97f};

}  // namespace

void buildPromotionScene(engine::Scene&) {
  // Above every canvas of the scene underneath, and catching every press while it is up.
  GameObject* canvas = widgets::canvas("PromotionCanvas", 100);
  canvas->getComponent<engine::Canvas>()->aboveOverlay = true;  // over a scope and a HUD too
  widgets::fullImage(canvas, "Dim", Color{0, 0, 0, 0.82f});
  engine::Image* frame = widgets::image(canvas, "Frame", kCentre, vec2(660, 640), vec2(0, 10), kPanel);
  GameObject* box = &frame->gameObject();
  widgets::text(box, "Badge", "FEATURED GAME", vec2(0.5f, 1), vec2(400, 44), vec2(0, -34), 26,
                engine::TextAnchor::MiddleCenter, kFrame);
  widgets::image(box, "PictureFrame", kCentre, vec2(452, 452), vec2(0, 14), kFrame);
  // The picture stays off until the controller has an image for it.
  engine::Image* picture = widgets::image(box, "Picture", kCentre, vec2(440, 440), vec2(0, 14), Color::white());
  auto* controller = picture->gameObject().addComponent<FullScreen_IntersController>();
  engine::Button* install = widgets::button(box, "InstallButton", "INSTALL", vec2(0.5f, 0), vec2(300, 60),
                                            vec2(0, 38), {}, Color{0.18f, 0.62f, 0.3f, 1});
  install->onClick.add(Ref<engine::Component>(controller), "on_ClickAdButton");
  engine::Button* close = widgets::button(canvas, "CloseButton", "X", vec2(1, 1), vec2(72, 72), vec2(-60, -60), {},
                                          Color{0.2f, 0.2f, 0.22f, 0.95f});
  close->onClick.add(Ref<engine::Component>(controller), "on_CloseButton");
}

GameObject* addPromotionIcon(GameObject* parent, vec2 anchor, vec2 pos, float size) {
  // The widget's own image is the icon (off until one is ready) and its button opens the
  // store page; its first child is the frame drawn round the icon, then the close control.
  engine::Image* icon = widgets::image(parent, "AdIcon", anchor, vec2(size, size), pos, Color::white());
  GameObject* widget = &icon->gameObject();
  auto* shower = widget->addComponent<AdIcon_Shower>();
  widget->addComponent<engine::Button>()->onClick.add(Ref<engine::Component>(shower), "on_Icon_Click");
  GameObject* frame = widgets::group(widget, "Frame");
  const float t = 6;
  const float edge = size / 2 + t / 2;
  widgets::image(frame, "Top", kCentre, vec2(size + 2 * t, t), vec2(0, edge), kFrame)->raycastTarget = false;
  widgets::image(frame, "Bottom", kCentre, vec2(size + 2 * t, t), vec2(0, -edge), kFrame)->raycastTarget = false;
  widgets::image(frame, "Left", kCentre, vec2(t, size), vec2(-edge, 0), kFrame)->raycastTarget = false;
  widgets::image(frame, "Right", kCentre, vec2(t, size), vec2(edge, 0), kFrame)->raycastTarget = false;
  engine::Image* tag = widgets::image(frame, "AdTag", vec2(0, 0), vec2(40, 22), vec2(20, 11), kFrame);
  tag->raycastTarget = false;
  widgets::text(&tag->gameObject(), "AdTagText", "AD", kCentre, vec2(40, 22), vec2(0), 16,
                engine::TextAnchor::MiddleCenter, Color{0.1f, 0.1f, 0.1f, 1});
  engine::Button* cross = widgets::button(widget, "cross", "x", vec2(1, 1), vec2(34, 34), vec2(0, 0), {},
                                          Color{0.12f, 0.12f, 0.14f, 0.95f});
  cross->onClick.add(Ref<engine::Component>(shower), "OnCrossbtn");
  return widget;
}
