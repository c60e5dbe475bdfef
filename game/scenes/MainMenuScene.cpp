/*
 * Builds the main menu in two layers: a live forest with a circling camera and a windmill, and a
 * canvas with the panels and buttons over it. The MainMenu_LS6 component is made before the canvas
 * because the buttons call its methods by name; it gets its references to the finished objects
 * near the end. The rating strip and the privacy notice have scripts of their own, which drive the
 * objects handed to them. The order of building matters for the exit dialog, which is hidden
 * before its scripts are added, and for the back key's list of buttons.
 */
#include "game/scenes/MainMenuScene.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/MadeAssets.h"
#include "engine/core/Template.h"
#include "engine/render/Camera.h"
#include "engine/render/Sky.h"
#include "engine/ui/BackKey.h"
#include "game/ads/Ads_BanNativeAds.h"
#include "game/ads/AdsTemplates.h"
#include "game/menus/MainMenuHeliWings.h"
#include "game/menus/MainMenu_LS6.h"
#include "game/menus/MainMenuadloader.h"
#include "game/menus/Mainplayprefab.h"
#include "game/menus/onenableexit.h"
#include "game/menus/Ratingss.h"
#include "game/menus/loadingscript.h"
#include "game/scenes/Environments.h"
#include "game/scenes/MenuArt.h"
#include "game/scenes/PromotionScene.h"
#include "game/scenes/SceneWidgets.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::vec2;
using engine::vec3;

// [SECTION] The live backdrop

/// The forest of the fifth mode, seen from a camera that circles it once every three minutes.
void backdrop() {
  // Static, so the templates are made at the first visit to the menu and reused at later ones;
  // only the instance is new each time.
  static const std::vector<engine::TemplateRef> places = makeEnvironmentTemplates();
  constexpr std::size_t kForest = 5;
  // If the forest is absent the menu still works, with the sky and the windmill as its whole
  // backdrop.
  if (places.size() > kForest && places[kForest]) places[kForest]->instantiateAtOrigin();
  engine::Sky::setMaterial(engine::SkyMaterial::preset("clear_day"));

  GameObject* pivot = GameObject::create("CameraPivot");
  pivot->transform().setPosition({0, 0, 12});
  auto* turn = pivot->addComponent<MainMenuHeliWings>();
  // In degrees per second: 360 / 2 = 180 seconds for one round.
  turn->rotationSpeed = 2;
  turn->direction = MainMenuHeliWings::rotateOn::y;
  GameObject* cam = GameObject::create("MenuCamera", &pivot->transform());
  cam->setTag("MainCamera");
  // Local to the pivot at z 12, so the camera starts at world z -2. The point it looks at is in
  // world space and lies on the pivot's axis, which is why the view stays on that same point for
  // the whole round. Moving the pivot means changing the look-at point too.
  cam->transform().setLocalPosition({0, 3.2f, -14});
  cam->transform().lookAt({0, 1.2f, 12});
  auto* c = cam->addComponent<engine::Camera>();
  c->clear = engine::CameraClear::Sky;
  c->fieldOfView = 50;
  cam->addComponent<engine::AudioListener>();

  // A windmill beyond the clearing; its sails are the menu's spinning decoration.
  GameObject* mill = GameObject::create("Windmill");
  mill->transform().setPosition({9, 0, 26});
  // The height is 7 and the position is the middle, so 3.5 puts the foot on the ground and the top
  // at 7, where the roof is set.
  widgets::cylinder(mill, "Tower", 0.5f, 7, {0, 3.5f, 0}, Color{0.85f, 0.82f, 0.75f, 1});
  widgets::cone(mill, "Roof", 0.8f, 1.2f, {0, 7, 0}, Color{0.55f, 0.22f, 0.18f, 1});
  GameObject* sails = GameObject::create("Sails", &mill->transform());
  // The hub stands 0.7 off the tower's axis, so that the sails turn in front of the tower and not
  // through it.
  sails->transform().setLocalPosition({0, 6.6f, -0.7f});
  // Each sail is turned first, to 45, 135, 225 or 315 degrees, and then pushed along its own
  // length. The push of 1.6 is half the sail's 3.2, so its inner end meets the hub and its tip is
  // 3.2 away; the lowest point of the circle is 6.6 - 3.2 = 3.4 above the ground. Moving before
  // turning, or in world space, would leave all four crossed at their middles or side by side.
  for (int i = 0; i < 4; ++i)
    widgets::box(sails, "Sail" + std::to_string(i), {0.35f, 3.2f, 0.05f}, vec3(0), Color{0.95f, 0.93f, 0.88f, 1},
                 {0, 0, 45.0f + 90.0f * static_cast<float>(i)})
        ->transform()
        .translate({0, 1.6f, 0}, engine::Space::Self);
  auto* spin = sails->addComponent<MainMenuHeliWings>();
  // One turn of the sails in 360 / 60 = 6 seconds.
  spin->rotationSpeed = 60;
  spin->direction = MainMenuHeliWings::rotateOn::z;
  widgets::sun(nullptr, {35, -30, 0}, Color{1, 0.85f, 0.7f, 1}, 1.1f);
}

// [SECTION] Panels

/// "Enjoying the game?" with five stars and a submit button, then a thank-you.
void ratingStrip(GameObject* parent) {
  GameObject* strip = &menuart::panel(parent, "RatingStrip", vec2(0, 0), vec2(470, 126), vec2(40, 112))->gameObject();
  auto* rating = strip->addComponent<Ratingss>();
  GameObject* choose = widgets::group(strip, "Rating");
  widgets::text(choose, "Ask", "Enjoying Shardshot? Rate us!", vec2(0.5f, 1), vec2(440, 36), vec2(0, -12), 24);
  // Pointers to the five separate fields of the script, so that one loop can fill them. Their
  // order has to be that of the stars, since index i goes with the method onRate(i + 1).
  engine::Ref<GameObject>* stars[] = {&rating->btn1, &rating->btn2, &rating->btn3, &rating->btn4, &rating->btn5};
  for (int i = 0; i < 5; ++i) {
    // The stars are 52 wide and 58 apart, leaving gaps of 6: they start at 22, 80, 138, 196 and
    // 254.
    engine::Button* star = menuart::iconButton(choose, "Star" + std::to_string(i + 1), "star", vec2(0, 0), 52,
                                               vec2(22.0f + 58.0f * static_cast<float>(i), 18));
    star->onClick.add(rating, "onRate" + std::to_string(i + 1));
    *stars[i] = &star->gameObject();
  }
  engine::Button* submit = menuart::button(strip, "SubmitButton", "SUBMIT", vec2(1, 0), vec2(150, 58), vec2(-18, 16),
                                           "orange", 24);
  submit->onClick.add(rating, "onSubmit");
  // The strip opens with just the question and the stars showing. The submit button and the
  // thank-you are handed to the script in their hidden state.
  submit->gameObject().setActive(false);
  GameObject* thanks = widgets::group(strip, "Thankyou");
  widgets::text(thanks, "Thanks", "Thank you for your rating!", vec2(0.5f), vec2(440, 60), vec2(0), 28, engine::TextAnchor::MiddleCenter,
                Color{1, 0.9f, 0.4f, 1});
  thanks->setActive(false);
  rating->Rating = choose;
  rating->Thankyou = thanks;
  rating->submit = &submit->gameObject();
}

/// A strip about the data the game uses, shown until it is accepted once.
void privacyNotice(GameObject* parent, MainMenu_LS6* menu) {
  // READ goes to the menu component, which also serves the privacy button in the corner, while OK
  // goes to the notice's own script. That is why this function needs the menu passed in.
  GameObject* notice = &menuart::panel(parent, "PrivacyNotice", vec2(1, 1), vec2(560, 64), vec2(-40, -30))->gameObject();
  auto* script = notice->addComponent<loadingscript>();
  widgets::text(notice, "Text", "We use data to show you ads.", vec2(0, 0.5f), vec2(330, 50), vec2(22, 0), 20,
                engine::TextAnchor::MiddleLeft);
  menuart::button(notice, "ReadPolicy", "READ", vec2(1, 0.5f), vec2(100, 46), vec2(-122, 0), "blue", 20)
      ->onClick.add(menu, "PrivacyPolicy");
  menuart::button(notice, "AcceptPrivacy", "OK", vec2(1, 0.5f), vec2(90, 46), vec2(-18, 0), "green", 22)
      ->onClick.add(script, "WaitforLoad");
  engine::Button* close = menuart::iconButton(notice, "ClosePrivacy", "icon_close", vec2(1, 1), 40, vec2(14, 14));
  // The click keeps a Ref to the notice and not the raw pointer, because it runs long after this
  // function has returned. The button itself starts hidden and is handed to the script below.
  close->onClick.add([notice = engine::Ref<GameObject>(notice)] { engine::setActive(notice, false); });
  close->gameObject().setActive(false);
  script->Privacy = notice;
  script->Exitbutton = &close->gameObject();
}

/// "Leave the range?" with yes and no; hidden.
GameObject* exitDialog(GameObject* canvas, MainMenu_LS6* menu, engine::BackKey* backKey) {
  // Covers the whole canvas, so the menu behind is dimmed while the question is open.
  GameObject* dialog = &widgets::fullImage(canvas, "ExitDialog", Color{0, 0, 0, 0.6f})->gameObject();
  // The card stands right of the middle: the medium rectangle the dialog asks for shows in
  // the top-left corner, with the promotion icon in its place until one loads.
  const float x = 280;
  menuart::panel(dialog, "Card", vec2(0.5f), vec2(620, 320), vec2(x, 0));
  menuart::title(dialog, "Question", "Leave the range?", vec2(0.5f), vec2(560, 70), vec2(x, 80), 44);
  widgets::text(dialog, "Detail", "Your progress and coins are saved.", vec2(0.5f), vec2(560, 40), vec2(x, 20), 24);
  // Both buttons are placed from the card's middle, 130 to each side: at x 150 and 410. With a
  // width of 220 each that leaves 40 between them. Changing x moves the card and its contents
  // together.
  menuart::button(dialog, "ButtonYes", "YES", vec2(0.5f), vec2(220, 84), vec2(x - 130, -80), "red")
      ->onClick.add(menu, "ButtonYes");
  engine::Button* no = menuart::button(dialog, "ButtonNo", "NO", vec2(0.5f), vec2(220, 84), vec2(x + 130, -80), "green");
  no->onClick.add(menu, "ButtonNo");
  backKey->buttons.emplace_back(no);
  GameObject* icon = addPromotionIcon(dialog, vec2(0, 1), vec2(160, -170), 200);
  dialog->setActive(false);
  // Hidden first, so only a real showing asks for the exit interstitial and the rectangle.
  dialog->addComponent<onenableexit>();
  dialog->addComponent<Ads_BanNativeAds>()->Adicon = icon;
  return dialog;
}

}  // namespace

void buildMainMenuScene(engine::Scene&) {
  backdrop();

  GameObject* menuObject = GameObject::create("MainMenu");
  // Added before any panel is built, since the panels take the pointer as the target of their
  // clicks.
  auto* menu = menuObject->addComponent<MainMenu_LS6>();
  menuObject->addComponent<engine::AudioSource>();
  menu->buttonSound = engine::MadeAssets::get<engine::AudioClip>("menu_click", [] { return engine::AudioClip::click("menu_click"); });

  GameObject* canvas = widgets::canvas("Canvas");
  // Groups the parts that can be hidden together. Play, Rate and Exit are children of the canvas
  // instead, so switching this group off leaves them alone; the menu component gets them as
  // separate references.
  GameObject* rest = widgets::group(canvas, "Menu");
  engine::Image* shade = menuart::fullPicture(rest, "Shade", "shade_left", Color{0, 0, 0, 0.25f});
  // The shade fills the screen, so as a raycast target it could take clicks meant for what lies
  // behind it. The title picture is excluded for the same reason.
  shade->raycastTarget = false;
  menuart::pictureImage(rest, "Title", "title", vec2(0, 1), vec2(620, 266), vec2(30, -24), Color{0, 0, 0, 0})
      ->raycastTarget = false;
  ratingStrip(rest);
  privacyNotice(rest, menu);
  menuart::iconButton(rest, "PrivacyButton", "icon_privacy", vec2(1, 0), 76, vec2(-130, 36))
      ->onClick.add(menu, "PrivacyPolicy");
  engine::Button* more = menuart::button(rest, "MoreGamesButton", "MORE GAMES", vec2(1, 0.5f), vec2(330, 84),
                                         vec2(-75, -150), "blue", 32);
  more->onClick.add(menu, "moreapps");

  engine::Button* play = menuart::button(canvas, "PlayButton", "PLAY", vec2(1, 0.5f), vec2(360, 120), vec2(-60, 40),
                                         "green", 58);
  play->onClick.add(menu, "Play");
  engine::Button* rate = menuart::button(canvas, "RateButton", "RATE US", vec2(1, 0.5f), vec2(330, 84),
                                         vec2(-75, -60), "orange", 32);
  rate->onClick.add(menu, "FeedBack");
  engine::Button* exit = menuart::iconButton(canvas, "ExitButton", "icon_exit", vec2(1, 0), 76, vec2(-36, 36));
  exit->onClick.add(menu, "Exit");

  // The back key answers NO to the exit question, and asks it when nothing is open.
  auto* backKey = canvas->addComponent<engine::BackKey>();
  // This call also puts the NO button into the back key's list, ahead of the exit button added on
  // the next line. Swapping the two lines would reverse that order.
  menu->dialogexit = exitDialog(canvas, menu, backKey);
  backKey->buttons.emplace_back(exit);
  menu->play = &play->gameObject();
  menu->feedback = &rate->gameObject();
  menu->exitbt = &exit->gameObject();
  menu->mainmenu = rest;

  // The hook that creates the advertising configuration reader once per run, and the one that
  // asks for the level-selection interstitial from the second visit of the run on.
  GameObject::create("Mainplayprefab")->addComponent<Mainplayprefab>()->xml_Readerobj = xmlReaderTemplate();
  GameObject::create("MainMenuadloader")->addComponent<MainMenuadloader>();
  // The strip starts at 112 and is 126 high, so it ends at 238; the icon starts at 262, which
  // leaves 24 between them. A taller strip needs a higher icon.
  addPromotionIcon(rest, vec2(0, 0), vec2(40, 262), 110);  // between the rating strip and the title
}
