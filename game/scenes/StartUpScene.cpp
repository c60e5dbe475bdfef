/*
 * Builds the start-up scene's objects and wires them to a StartImagecontroller, which receives the
 * consent panel, the picture, the second sprite, the ad loader and the banner through its fields.
 * The picture, the ad loader and the banner are switched off here, while the consent panel is left
 * on. Button clicks reach the controller by method name, and the picture's fades wait for triggers
 * on its animator. The controller has to exist before the consent panel is built, because the
 * panel's buttons bind to it.
 */
#include "game/scenes/StartUpScene.h"

#include <memory>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "game/analytics/AnalyticsInit.h"
#include "game/menus/StartImagecontroller.h"
#include "game/scenes/MenuArt.h"
#include "game/scenes/SceneWidgets.h"

namespace {

using engine::AnimationClip;
using engine::Color;
using engine::GameObject;
using engine::vec2;

/// A clip that takes the picture's alpha from `from` to `to` in one second and holds it.
engine::AnimationClipRef fade(const char* name, float from, float to) {
  auto clip = std::make_shared<AnimationClip>(name, 1.0f, engine::WrapMode::ClampForever);
  // The setter looks up the Image each time it runs and does nothing on an object without one.
  // Only alpha is written, so the picture's tint stays as it was built.
  clip->curve("", [](GameObject& go, float a) {
    if (auto* img = go.getComponent<engine::Image>()) img->color.a = a;
  }, {{0, from}, {1, to}});
  return clip;
}

/// The picture's animator: hidden at first; "fadeout" lifts the black off the picture, "fadein" brings it back.
void addFades(GameObject& picture) {
  auto* a = picture.addComponent<engine::Animator>();
  // Both keys are 0, so this state holds the picture transparent instead of fading it.
  a->addState("Hidden", fade("Hidden", 0, 0));
  a->addState("Shown", fade("FadeOutOfBlack", 0, 1));
  a->addState("Gone", fade("FadeIntoBlack", 1, 0));
  a->addParameter("fadeout", engine::Animator::ParameterType::Trigger);
  a->addParameter("fadein", engine::Animator::ParameterType::Trigger);
  // The trigger names describe the black, not the picture: "fadeout" leads to Shown, where alpha
  // climbs from 0 to 1, and "fadein" leads to Gone, where it drops from 1 to 0.
  a->addTransition("", "Shown").when("fadeout");
  a->addTransition("", "Gone").when("fadein");
}

/// The first run's question: agree to the data and advertising terms, or read the policy.
GameObject* consentPanel(GameObject* canvas, StartImagecontroller* controller) {
  engine::Image* cover = menuart::fullPicture(canvas, "ConsentPanel", "bg_startup", Color{0.06f, 0.08f, 0.12f, 1});
  GameObject* root = &cover->gameObject();
  menuart::pictureImage(root, "Logo", "title", vec2(0.5f, 1), vec2(580, 248), vec2(0, -30), Color{0, 0, 0, 0})
      ->raycastTarget = false;
  // Heading, text and buttons are placed from the panel's centre, not from this card, so moving
  // the card means moving them too. Taken as centred boxes, the card spans y -260 to 60 and the
  // buttons -203 to -127.
  menuart::panel(root, "Card", vec2(0.5f), vec2(820, 320), vec2(0, -100));
  menuart::title(root, "Heading", "Your privacy matters", vec2(0.5f), vec2(780, 60), vec2(0, 25), 38,
                 Color::white());
  engine::Text* body = widgets::text(
      root, "Body",
      "We and our partners use device data to show ads that keep this game free and to measure how it runs. "
      "You can read how in our privacy policy.",
      vec2(0.5f), vec2(740, 90), vec2(0, -45), 22, engine::TextAnchor::MiddleCenter, Color{0.85f, 0.88f, 0.92f, 1});
  body->wordWrap = true;
  // The handler is given as a string, so renaming the controller's method without changing it here
  // would still compile.
  menuart::button(root, "PrivacyButton", "PRIVACY POLICY", vec2(0.5f), vec2(300, 76), vec2(-170, -165), "blue", 26)
      ->onClick.add(controller, "On_PrivacyButton");
  menuart::button(root, "AgreeButton", "I AGREE", vec2(0.5f), vec2(300, 76), vec2(170, -165), "green", 30)
      ->onClick.add(controller, "On_AgreeButton");
  return root;
}

}  // namespace

void buildStartUpScene(engine::Scene&) {
  GameObject* cam = GameObject::create("Camera");
  auto* c = cam->addComponent<engine::Camera>();
  c->clear = engine::CameraClear::SolidColor;
  c->background = Color::black();
  GameObject::create("Analytics")->addComponent<AnalyticsInit>();

  GameObject* canvas = widgets::canvas("Canvas");
  GameObject* controllerObject = GameObject::create("StartImageController");
  // The advertising configuration reader's last stage calls On_NativeBanRun on the "Player".
  controllerObject->setTag("Player");
  auto* controller = controllerObject->addComponent<StartImagecontroller>();

  // The full-screen picture: the maker's mark first, the title picture after it.
  engine::Image* picture = widgets::fullImage(canvas, "StartImage", Color{1, 1, 1, 0});
  auto maker = std::make_shared<engine::Sprite>();
  maker->texture = menuart::picture("maker");
  maker->name = "maker";
  picture->sprite = maker;
  addFades(picture->gameObject());
  picture->gameObject().setActive(false);
  auto game = std::make_shared<engine::Sprite>();
  // Only the maker's sprite is on the picture at this point; this one is handed over as GameImg.
  game->texture = menuart::picture("title_full");
  game->name = "title_full";

  GameObject* adLoader = GameObject::create("AdLoader");
  adLoader->setActive(false);
  engine::Image* native = menuart::panel(canvas, "NativeBanner", vec2(0.5f, 0), vec2(728, 90), vec2(0, 50));
  native->gameObject().setActive(false);

  controller->PrivacyObj = consentPanel(canvas, controller);
  controller->startimage = &picture->gameObject();
  controller->AddLoder = adLoader;
  controller->NativeBan = &native->gameObject();
  controller->GameImg = game;
}
