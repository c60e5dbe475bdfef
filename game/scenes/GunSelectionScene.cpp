/*
 * Builds the rifle shop object by object: first the lit stage with the turning rifle, then the
 * canvas with the cards, arrows and buttons over it. One BUY_Vehicals component sits in the
 * middle: most buttons call its methods by name, and it receives references to the objects and
 * textures of the carousel. Since those methods are bound as text, renaming one means changing the
 * text here too. The screen opens at carousel position 1, so what belongs to positions 2 and 3 is
 * built and then switched off. The coin balance is kept in the settings under "coinscore".
 */
#include "game/scenes/GunSelectionScene.h"

#include "engine/core/Engine.h"
#include "engine/platform/Settings.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Sky.h"
#include "engine/ui/BackKey.h"
#include "engine/ui/UiRect.h"
#include "game/ads/RewardedVideoCaller.h"
#include "game/menus/BUY_Vehicals.h"
#include "game/menus/FinishLock.h"
#include "game/menus/MainMenuHeliWings.h"
#include "game/scenes/MenuArt.h"
#include "game/scenes/SceneWidgets.h"
#include "game/shooting/SniperRig.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::vec2;
using engine::vec3;

/// The rifle on a turning stand in a dim studio; returns the material of its metal.
engine::MaterialRef rifleOnStand() {
  // Sky, fog and ambient light are set through static calls and not on an object of this scene, so
  // the studio sets all three itself instead of relying on what was there before.
  engine::Sky::setMaterial(nullptr);
  engine::Sky::fog().enabled = false;
  engine::Sky::setAmbient(Color{0.35f, 0.37f, 0.42f, 1});
  GameObject* cam = GameObject::create("Camera");
  cam->setTag("MainCamera");
  // The camera shares the stand's z of 0.05 and looks along x, which keeps the turning axis in the
  // middle of the picture. Moving the stand in z means moving both camera points with it.
  cam->transform().setPosition({1.9f, 0.42f, 0.05f});
  cam->transform().lookAt({0, -0.1f, 0.05f});
  auto* c = cam->addComponent<engine::Camera>();
  c->clear = engine::CameraClear::SolidColor;
  c->background = Color{0.07f, 0.09f, 0.13f, 1};
  c->fieldOfView = 34;
  c->nearClip = 0.05f;
  widgets::sun(nullptr, {40, 30, 0}, Color{1, 0.96f, 0.9f, 1}, 1.2f);
  widgets::sun(nullptr, {20, 200, 0}, Color{0.5f, 0.6f, 0.8f, 1}, 0.5f);  // a cool rim light from behind

  // The plate is 0.04 high around y -0.2, so its underside is at -0.22. The rim, 0.03 high around
  // -0.235, has its top at -0.22 as well: the two touch without overlapping, and the slightly
  // wider rim shows as a gold edge.
  widgets::cylinder(nullptr, "Stand", 0.5f, 0.04f, {0, -0.2f, 0.05f}, Color{0.16f, 0.18f, 0.22f, 1});
  widgets::cylinder(nullptr, "StandRim", 0.52f, 0.03f, {0, -0.235f, 0.05f}, Color{0.9f, 0.65f, 0.15f, 1});
  GameObject* turntable = GameObject::create("Turntable");
  turntable->transform().setPosition({0, 0, 0.05f});
  auto* turn = turntable->addComponent<MainMenuHeliWings>();
  // In degrees per second, so a full turn takes 360 / 18 = 20 seconds.
  turn->rotationSpeed = 18;
  GameObject* model = GameObject::create("Model", &turntable->transform());
  // The offset is in the turntable's units and is not enlarged by the model's scale. With a scale
  // of 1.3, the point 0.43 / 1.3 = 0.33 along the model's own z lands on the turning axis. A
  // change of scale therefore needs a new offset, or the rifle swings around off its middle.
  model->transform().setLocalPosition({0, -0.04f, -0.43f});  // the rifle's middle over the stand
  model->transform().setLocalScale(vec3(1.3f));
  buildRifleModel(model);
  // Stays null when the model has no "Receiver" child or that child has no renderer, so callers
  // have to test the result before they use it.
  engine::MaterialRef metal;
  if (engine::Transform* receiver = model->transform().find("Receiver"))
    if (auto* r = receiver->gameObject().getComponent<engine::MeshRenderer>()) metal = r->material;
  if (metal) metal->color = Color::white();  // the finish shows in its own colours
  return metal;
}

// Both pointers refer to string literals here, so the struct owns nothing. Another source of text
// would have to outlive the call to describe.
struct Finish {
  const char* name;
  const char* text;
};

/// The description panel of one carousel position: name, text, a swatch of the finish, and
/// its price area. The finishes are looks only, and the card says so.
GameObject* describe(GameObject* parent, const std::string& name, const Finish& f, const engine::TextureRef& finish) {
  // Each card is made at the same corner, size and offset, so the cards lie exactly on top of one
  // another and just one should be active at a time.
  GameObject* card = &menuart::panel(parent, name, vec2(0, 0), vec2(470, 290), vec2(30, 110))->gameObject();
  menuart::title(card, "Name", f.name, vec2(0.5f, 1), vec2(440, 50), vec2(0, -12), 34);
  widgets::text(card, "Text", f.text, vec2(0.5f, 1), vec2(430, 50), vec2(0, -62), 19, engine::TextAnchor::MiddleCenter,
                Color{0.82f, 0.85f, 0.9f, 1});
  engine::Image* swatch = widgets::image(card, "Swatch", vec2(0, 1), vec2(120, 72), vec2(24, -122), Color::white());
  swatch->texture = finish;
  // The swatch is decoration; without this it would take part in pointer hits.
  swatch->raycastTarget = false;
  widgets::text(card, "Note", "Looks only: every finish shoots the same.", vec2(0, 1), vec2(290, 72), vec2(160, -122),
                18, engine::TextAnchor::MiddleLeft, Color{0.7f, 0.75f, 0.82f, 1});
  return card;
}

/// The buy control of a purchase, over an "OWNED" label that shows once it is bought.
engine::Button* buyButton(GameObject* card, const std::string& name, int price) {
  // The label has the same anchor, size and offset as the button below, so hiding the button
  // uncovers it in the same place and nothing has to be moved.
  widgets::text(card, "Owned", "OWNED", vec2(1, 0), vec2(190, 64), vec2(-16, 16), 26, engine::TextAnchor::MiddleCenter,
                Color{0.4f, 0.95f, 0.45f, 1});
  engine::Button* b = menuart::button(card, name, "", vec2(1, 0), vec2(190, 64), vec2(-16, 16), "orange");
  menuart::pictureImage(&b->gameObject(), "Coin", "coin", vec2(0, 0.5f), vec2(40, 40), vec2(18, 3),
                        Color{1, 0.8f, 0.2f, 1})
      ->raycastTarget = false;
  // The button's label is its first child, made by menuart::button even though the text passed is
  // empty. The coin is added afterwards, so it does not take index 0. The label is used without a
  // null test, so this order of children has to hold.
  engine::Text* label = b->gameObject().transform().child(0)->gameObject().getComponent<engine::Text>();
  label->text = std::to_string(price);
  // Shifts the price to the right, clear of the coin at the left edge, and by the same 3 units
  // upward as the coin.
  label->rect()->anchoredPosition = vec2(18, 3);
  return b;
}

}  // namespace

// Expects an empty scene and leaves it ready at position 1. The BUY_Vehicals component is added
// early because the buttons need it as their click target, and gets its object references at the
// end, once those objects exist.
void buildGunSelectionScene(engine::Scene&) {
  engine::Time::setTimeScale(1);
  engine::MaterialRef metal = rifleOnStand();
  GameObject* shop = GameObject::create("WeaponShop");
  auto* buy = shop->addComponent<BUY_Vehicals>();
  // At least three textures are needed, since indexes 0 to 2 are read without a check.
  const auto& finishes = menuart::gunFinishes();
  buy->Gun = metal;
  buy->Gun1 = finishes[0];
  buy->Gun2 = finishes[1];
  buy->Gun3 = finishes[2];
  if (metal) metal->mainTexture = finishes[2];  // position 1 shows the finish it returns to

  GameObject* canvas = widgets::canvas("Canvas");
  menuart::title(canvas, "Title", "CHOOSE YOUR RIFLE", vec2(0.5f, 1), vec2(900, 80), vec2(0, -36), 54);
  engine::Button* back = menuart::iconButton(canvas, "BackButton", "icon_back", vec2(0, 1), 90, vec2(30, -30));
  back->onClick.add(buy, "OnBtnBack");
  // The back key gets the same button as the pointer, so both ways out run OnBtnBack.
  canvas->addComponent<engine::BackKey>()->buttons.emplace_back(back);
  GameObject* wallet = &menuart::panel(canvas, "Wallet", vec2(1, 1), vec2(230, 70), vec2(-30, -40))->gameObject();
  menuart::pictureImage(wallet, "Coin", "coin", vec2(0, 0.5f), vec2(52, 52), vec2(14, 0), Color{1, 0.8f, 0.2f, 1});
  engine::Text* coins = widgets::text(wallet, "Coins", "0", vec2(0, 0.5f), vec2(150, 60), vec2(78, 0), 36,
                                      engine::TextAnchor::MiddleLeft, Color{1, 0.9f, 0.5f, 1});
  buy->Coins = coins;
  // A rewarded video under the wallet: its reward shows in the amount beside the button.
  engine::Button* video = menuart::button(canvas, "RewardedVideoButton", "FREE VIDEO", vec2(1, 1), vec2(170, 50),
                                          vec2(-30, -118), "blue", 20);
  engine::Text* amount = widgets::text(canvas, "RewardAmount", "0", vec2(1, 1), vec2(80, 50), vec2(-205, -118), 26,
                                       engine::TextAnchor::MiddleRight, Color{1, 0.9f, 0.5f, 1});
  auto* caller = video->gameObject().addComponent<RewardedVideoCaller>();
  caller->Rewardtext = amount;
  video->onClick.add(engine::Ref<engine::Component>(caller), "showvideo");

  // [SECTION] The carousel: arrows, descriptions and purchases
  const Finish specs[] = {{"Classic Steel", "Blued steel and walnut: trusted on every range."},
                           {"Royal Gold", "Engraved gold plate for a marksman who has earned it."},
                           {"Woodland Ghost", "Forest camouflage that vanishes among the trees."}};
  // The textures are one step out of line with the positions: position n shows finishes[(n + 1) %
  // 3]. Position 1 gets index 2, position 2 gets index 0 and position 3 gets index 1. The swatches
  // have to follow the same order as Gun1 to Gun3.
  GameObject* spec1 = describe(canvas, "Spec1", specs[0], finishes[2]);
  widgets::text(spec1, "Free", "OWNED", vec2(1, 0), vec2(190, 64), vec2(-16, 16), 26, engine::TextAnchor::MiddleCenter,
                Color{0.4f, 0.95f, 0.45f, 1});
  GameObject* spec2 = describe(canvas, "Spec2", specs[1], finishes[0]);
  // The numbers of the purchases run against those of the cards: Buy3 belongs to Spec2 and costs
  // 4000, while Buy2 belongs to Spec3 and costs 2500.
  engine::Button* buy3 = buyButton(spec2, "Buy3", 4000);
  GameObject* spec3 = describe(canvas, "Spec3", specs[2], finishes[1]);
  engine::Button* buy2 = buyButton(spec3, "Buy2", 2500);
  // The balance on show follows a purchase.
  auto refresh = [buy] {
    if (engine::Text* t = buy->Coins.get()) t->text = std::to_string(engine::Settings::getInt("coinscore", 0));
  };
  // The purchase is registered before the refresh, so that the refresh reads the balance the
  // purchase leaves and not the one before it.
  buy2->onClick.add(buy, "BuyV2");
  buy2->onClick.add(refresh);
  buy3->onClick.add(buy, "BuyV3");
  buy3->onClick.add(refresh);
  spec2->setActive(false);
  spec3->setActive(false);

  // Captures by reference, which holds because the lambda is called only while this function runs.
  // The click itself keeps the component and the method name.
  auto arrow = [&](const char* name, const char* icon, float x, const char* op) {
    engine::Button* b = menuart::iconButton(canvas, name, icon, vec2(0.5f), 100, vec2(x, 110));
    b->onClick.add(buy, op);
    return &b->gameObject();
  };
  // Both next arrows share one spot at x 520 and both previous arrows one at -520; each has its
  // own method, so the visible arrow decides which step is taken. At position 1 just NextFinish1
  // is on.
  GameObject* n1 = arrow("NextFinish1", "icon_next", 520, "next1");
  GameObject* n2 = arrow("NextFinish2", "icon_next", 520, "next2");
  GameObject* p1 = arrow("PrevFinish1", "icon_prev", -520, "perious1");
  GameObject* p2 = arrow("PrevFinish2", "icon_prev", -520, "perious2");
  n2->setActive(false);
  p1->setActive(false);
  p2->setActive(false);

  // [SECTION] Play, the lock of a finish not bought, the coins-low message, the loading panel
  engine::Button* play = menuart::button(canvas, "PlayButton", "PLAY", vec2(1, 0), vec2(280, 104), vec2(-30, 30),
                                         "green", 54);
  play->onClick.add(buy, "LoadWait");
  // Takes up the corner where the play button stands, so the two are meant to alternate. It starts
  // hidden because the finish at position 1 is already owned.
  engine::Text* hint = widgets::text(canvas, "BuyToPlay", "Buy this finish to play with it", vec2(1, 0),
                                     vec2(300, 90), vec2(-20, 40), 24, engine::TextAnchor::MiddleCenter,
                                     Color{1, 0.85f, 0.4f, 1});
  hint->gameObject().setActive(false);
  auto* lock = shop->addComponent<FinishLock>();
  lock->play = &play->gameObject();
  lock->lockedHint = &hint->gameObject();

  // Made after the other controls and stretched over the whole canvas, so its dark layer covers
  // them while the message is open.
  GameObject* low = &widgets::fullImage(canvas, "CoinsLow", Color{0, 0, 0, 0.55f})->gameObject();
  menuart::panel(low, "Card", vec2(0.5f), vec2(600, 280), vec2(0));
  menuart::title(low, "Message", "Not enough coins!", vec2(0.5f), vec2(560, 60), vec2(0, 70), 44);
  widgets::text(low, "Detail", "Every level you win pays 200 coins.", vec2(0.5f), vec2(560, 40), vec2(0, 15), 24);
  menuart::button(low, "CoinsLowOk", "OK", vec2(0.5f), vec2(200, 80), vec2(0, -75), "green")
      ->onClick.add([low = engine::Ref<GameObject>(low)] { engine::setActive(low, false); });
  low->setActive(false);

  buy->spec1 = spec1;
  buy->spec2 = spec2;
  buy->spec3 = spec3;
  buy->n1 = n1;
  buy->n2 = n2;
  buy->p1 = p1;
  buy->p2 = p2;
  buy->Buy2 = &buy2->gameObject();
  buy->Buy3 = &buy3->gameObject();
  buy->Coins_Low = low;
  buy->loading1 = menuart::loadingPanel(canvas, "LoadingPanel", "Get ready...");
}
