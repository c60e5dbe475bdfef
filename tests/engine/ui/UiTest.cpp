// Layout, hit testing in draw order, presses that must do nothing, clicks on release,
// bound operations, sliders and the tint of widgets.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/ui/BackKey.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"
#include "tests/testkit/Harness.h"

using namespace engine;

namespace {

// A scene component with members bound to widgets by name, as a scene binds them.
class Receiver : public Component {
 public:
  // One entry for each bound call, in call order and with its argument as text, so a single
  // comparison checks order, arguments and skipped bindings.
  std::vector<std::string> calls;
  void Click() { calls.push_back("Click"); }
  void Level(int n) { calls.push_back("Level " + std::to_string(n)); }
  void Scene(std::string s) { calls.push_back("Scene " + s); }
  void SliderValue(float v) { calls.push_back("SliderValue " + std::to_string(v)); }
  const MethodTable& methods() const override {
    // Built once, on first use, and shared by all receivers. Bindings look methods up by these
    // strings, so a method left out of the table cannot be bound even though the class has it.
    static const auto table = MethodTable::of<Receiver>("Receiver", [](auto& t) {
      t.call("Click", &Receiver::Click);
      t.call("Level", &Receiver::Level);
      t.call("Scene", &Receiver::Scene);
      t.call("SliderValue", &Receiver::SliderValue);
    });
    return table;
  }
};

class UiTest : public ::testing::Test {
 protected:
  testkit::Harness h;
  std::vector<std::string> clicks;

  // Makes a root object for widgets. Canvases with a higher sortOrder are drawn later and are hit
  // first.
  GameObject* canvas(const std::string& name, int sortOrder = 0) {
    GameObject* go = GameObject::create(name);
    go->addComponent<Canvas>()->sortOrder = sortOrder;
    go->addComponent<UiRect>();
    return go;
  }
  // An element with an image, placed by its bottom-left corner and size in pixels.
  GameObject* element(const std::string& name, GameObject* parent, Rect r) {
    GameObject* go = GameObject::create(name, &parent->transform());
    auto* rect = go->addComponent<UiRect>();
    // With both anchors and the pivot at the parent's bottom-left corner, the anchors span no
    // width or height. The position is then the element's own corner and sizeDelta is its full
    // size, which lets tests write plain pixel rectangles.
    rect->anchorMin = rect->anchorMax = rect->pivot = vec2(0, 0);
    rect->anchoredPosition = {r.x, r.y};
    rect->sizeDelta = {r.width, r.height};
    go->addComponent<Image>();
    return go;
  }
  Button* button(const std::string& name, GameObject* parent, Rect r) {
    auto* b = element(name, parent, r)->addComponent<Button>();
    // The name is captured by value because the parameter is gone by the time a click arrives. The
    // list belongs to the fixture, so clicks made through another harness are collected here too.
    b->onClick.add([this, name] { clicks.push_back(name); });
    return b;
  }
};

TEST_F(UiTest, RectsAnchorToTheirParentInPixels) {
  GameObject* root = canvas("c");
  struct Case {
    const char* what;
    vec2 anchorMin, anchorMax, pivot, position, size;
    Rect expected;
  };
  // The size is the anchor span plus sizeDelta, and the pivot decides which point of the rectangle
  // sits at the anchored position. For the margins case: 1280 - 20 = 1260 and 720 - 40 = 680, and
  // the centred pivot splits the margins into 10 and 20. For the inset corner: x = 1280 - 10 - 100
  // = 1170 and y = 720 - 10 - 50 = 660.
  const std::vector<Case> cases = {
      {"stretched", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {0, 0, 1280, 720}},
      {"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -40}, {10, 20, 1260, 680}},
      {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {540, 310, 200, 100}},
      {"top-right corner, inset", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 50}, {1170, 660, 100, 50}},
      {"bottom strip", {0, 0}, {1, 0}, {0.5f, 0}, {0, 5}, {0, 60}, {0, 5, 1280, 60}},
  };
  for (const Case& c : cases) {
    GameObject* go = GameObject::create(c.what, &root->transform());
    auto* r = go->addComponent<UiRect>();
    r->anchorMin = c.anchorMin;
    r->anchorMax = c.anchorMax;
    r->pivot = c.pivot;
    r->anchoredPosition = c.position;
    r->sizeDelta = c.size;
    EXPECT_EQ(r->screenRect(), c.expected) << c.what;
  }
}

TEST_F(UiTest, NestedRectsAndReferenceResolutionScale) {
  GameObject* root = canvas("c");
  root->getComponent<Canvas>()->referenceResolution = {640, 360};  // the screen is twice that
  GameObject* panel = GameObject::create("panel", &root->transform());
  auto* p = panel->addComponent<UiRect>();
  p->place({0.5f, 0.5f}, {200, 100});  // centred, 200 x 100 units
  GameObject* child = GameObject::create("child", &panel->transform());
  auto* c = child->addComponent<UiRect>();
  c->anchorMin = {0, 0};
  c->anchorMax = {0.5f, 1};
  c->sizeDelta = {0, 0};
  // The scale is 1280 / 640 = 2, so 200 x 100 units become 400 x 200 pixels, centred at x = (1280
  // - 400) / 2 = 440 and y = (720 - 200) / 2 = 260. The child's anchors cover the left half of the
  // panel, which gives it a width of 200.
  EXPECT_EQ(p->screenRect(), (Rect{440, 260, 400, 200}));
  EXPECT_EQ(c->screenRect(), (Rect{440, 260, 200, 200}));
  Screen::setSize(1920, 1080);  // rects follow the screen
  // The scale is now 1920 / 640 = 3: 600 x 300 pixels, at (1920 - 600) / 2 = 660 and (1080 - 300)
  // / 2 = 390. The rectangle follows without a frame being run in between.
  EXPECT_EQ(p->screenRect(), (Rect{660, 390, 600, 300}));
}

TEST_F(UiTest, LaterSiblingsAndHigherCanvasesAreOnTop) {
  GameObject* high = canvas("high", 5);  // made first, drawn last
  GameObject* low = canvas("low", 0);
  button("low button", low, {0, 0, 400, 400});
  button("first", high, {100, 100, 100, 100});
  button("second", high, {150, 100, 100, 100});

  // The draw list runs from back to front: canvases by sortOrder first, then siblings in creation
  // order. The taps below expect the reverse, with the last drawn element under the finger taking
  // the press.
  const auto items = UiSystem::current().drawList();
  std::vector<std::string> order;
  for (const auto& item : items) order.push_back(item.graphic->name());
  EXPECT_EQ(order, (std::vector<std::string>{"low button", "first", "second"}));

  // "first" spans x 100 to 200 and "second" 150 to 250, so 160 lies in both and the later sibling
  // wins, while 110 lies only in "first". The low button also lies under both of these points but
  // gets neither tap.
  h.tap(160, 150);  // where first and second overlap
  h.tap(110, 150);  // first only
  h.tap(300, 300);  // the low canvas only
  EXPECT_EQ(clicks, (std::vector<std::string>{"second", "first", "low button"}));
}

TEST_F(UiTest, PressesThatMustDoNothing) {
  // A button under the target: a hidden target is not there, so the press reaches what is
  // below; a target that is there but cannot be pressed, or is covered, takes the press and
  // nothing happens.
  struct Case {
    const char* what;
    std::function<void(Button& target, GameObject& canvas, GameObject& cover)> setup;
    std::vector<std::string> clicks;
  };
  // An expected "under" means the press fell through the target, and an empty list means something
  // took it or nothing could. Switching the canvas off gives an empty list because "under" is on
  // that same canvas.
  const std::vector<Case> cases = {
      {"hidden", [](Button& b, GameObject&, GameObject&) { b.gameObject().setActive(false); }, {"under"}},
      {"hidden parent", [](Button& b, GameObject&, GameObject&) { b.transform().parent()->gameObject().setActive(false); }, {"under"}},
      {"image switched off", [](Button& b, GameObject&, GameObject&) { b.getComponent<Image>()->setEnabled(false); }, {"under"}},
      {"not pressable", [](Button& b, GameObject&, GameObject&) { b.interactable = false; }, {}},
      {"button disabled", [](Button& b, GameObject&, GameObject&) { b.setEnabled(false); }, {}},
      {"canvas switched off", [](Button&, GameObject& c, GameObject&) { c.getComponent<Canvas>()->setEnabled(false); }, {}},
      {"covered by a panel", [](Button&, GameObject&, GameObject& cover) { cover.setActive(true); }, {}},
  };
  for (const Case& c : cases) {
    // Each case gets an engine of its own, so widgets left from the previous case cannot catch the
    // tap. It has to exist before the objects below are created, as they must belong to the engine
    // that local.tap drives.
    testkit::Harness local;
    clicks.clear();
    GameObject* root = canvas("c");
    button("under", root, {0, 0, 300, 300});
    GameObject* holder = GameObject::create("holder", &root->transform());
    // The holder fills the canvas, so the target's coordinates are still screen pixels. It has no
    // image, so it takes no press itself and the "hidden" case can reach "under".
    holder->addComponent<UiRect>()->stretchToParent();
    Button* target = button("target", holder, {100, 100, 100, 100});
    // Created last, so once shown it lies above both buttons. The tap at (150, 150) is inside
    // "under", the target and the cover alike, which leaves the outcome to the setup alone.
    GameObject* cover = element("cover", root, {0, 0, 1280, 720});  // a full-screen panel, hidden at first
    cover->setActive(false);
    c.setup(*target, *root, *cover);
    local.tap(150, 150);
    EXPECT_EQ(clicks, c.clicks) << c.what;
  }
}

TEST_F(UiTest, ATextWithoutRaycastTargetLetsThePressThrough) {
  GameObject* root = canvas("c");
  button("b", root, {0, 0, 200, 200});
  GameObject* label = element("label", root, {0, 0, 200, 200});
  // The label is the later sibling and covers the whole button, so with raycastTarget left on it
  // would take the press itself.
  label->getComponent<Image>()->raycastTarget = false;
  h.tap(50, 50);
  EXPECT_EQ(clicks, std::vector<std::string>{"b"});
}

TEST_F(UiTest, ClickNeedsTheReleaseOverTheSameButton) {
  GameObject* root = canvas("c");
  button("a", root, {0, 0, 100, 100});
  button("b", root, {200, 0, 100, 100});

  h.touchDown(50, 50);
  h.step();
  EXPECT_TRUE(clicks.empty());  // nothing on the press itself
  h.touchMove(250, 50);
  h.step();
  h.touchUp();  // released over another button: neither clicks
  h.step();
  EXPECT_TRUE(clicks.empty());

  h.touchDown(50, 50);
  h.step();
  // Leaving the button does not end the press: what counts is where the finger is when it lifts,
  // provided that it went down on the same button.
  h.touchMove(500, 500);
  h.step();
  h.touchMove(60, 60);  // back over the button before the release
  h.step();
  h.touchUp();
  h.step();
  EXPECT_EQ(clicks, std::vector<std::string>{"a"});

  clicks.clear();
  h.touchDown(50, 50);  // a finger the host lost does not click
  h.step();
  // Cancelling ends the touch without a release. The list is not checked until the end of the
  // test, so the final check covers both this touch and the one that follows.
  InputSystem::current().touchCancel(0);
  h.step();
  // Made not pressable while held: the release does nothing.
  h.touchDown(50, 50);
  h.step();
  // The press was accepted while the button was still pressable, so this shows that interactable
  // is read again at the release.
  GameObject::find("a")->getComponent<Button>()->interactable = false;
  h.touchUp();
  h.step();
  EXPECT_TRUE(clicks.empty());
}

TEST_F(UiTest, ProgrammaticPressObeysTheRulesExceptCovering) {
  GameObject* root = canvas("c");
  Button* b = button("Play", root, {0, 0, 100, 100});
  element("cover", root, {0, 0, 1280, 720});
  // Pressing by name does no hit testing, so the full-screen cover, which would take a tap, has no
  // effect. The button's own state still counts, as the next checks show.
  EXPECT_TRUE(h.press("Play"));  // covered, still pressed
  b->interactable = false;
  EXPECT_FALSE(h.press("Play"));
  EXPECT_TRUE(h.logged("button \"Play\" does nothing: it is not pressable"));
  b->interactable = true;
  b->gameObject().setActive(false);
  // Called on the button itself, the press is refused because the object is inactive. The call by
  // name below fails earlier, at the lookup, and so logs a different message.
  EXPECT_FALSE(b->press());
  EXPECT_FALSE(h.press("Play"));  // an inactive object is not found by name
  EXPECT_TRUE(h.logged("press: no active object named \"Play\""));
  EXPECT_EQ(clicks, std::vector<std::string>{"Play"});
}

TEST_F(UiTest, BindingsRunInOrderAndSkipWhatIsGone) {
  GameObject* root = canvas("c");
  Button* b = element("b", root, {0, 0, 100, 100})->addComponent<Button>();
  auto* receiver = GameObject::create("manager")->addComponent<Receiver>();
  auto* gone = GameObject::create("gone")->addComponent<Receiver>();
  // The extra argument is stored with the binding and handed to the method at each click: the
  // number 11 to Level, the text "12" to Scene.
  b->onClick.add(receiver, "Level", 11);
  b->onClick.add(gone, "Click");
  b->onClick.add(receiver, "Scene", "12");
  b->onClick.add(receiver, "Missing");
  b->onClick.add(receiver, "Click");
  // Destroyed while its binding is still in the list. The click has to pass over that entry
  // without calling into the dead object, and then go on with the rest.
  destroyNow(&gone->gameObject());
  h.tap(10, 10);
  // The unknown method is logged and does not stop the list, so Click still runs after it.
  EXPECT_EQ(receiver->calls, (std::vector<std::string>{"Level 11", "Scene 12", "Click"}));
  EXPECT_TRUE(h.logged("Button \"b\": Receiver on \"manager\" has no method \"Missing\""));
}

TEST_F(UiTest, AClickRunsBeforeThisFramesPerFrameCallbacks) {
  // An on-screen fire button presses a virtual button; the game reads it in the same frame.
  GameObject* root = canvas("c");
  Button* fire = element("fire", root, {0, 0, 100, 100})->addComponent<Button>();
  fire->onClick.add([] { Input::pressVirtualButton("Fire1"); });
  // Counts its own updates, so a frame can be named by number. pressedAt stays -1 if the virtual
  // button is never seen as pressed.
  struct Reader : Component {
    int frames = 0, pressedAt = -1;
    void onUpdate() override {
      ++frames;
      if (Input::buttonPressed("Fire1")) pressedAt = frames;
    }
  };
  auto* reader = GameObject::create("reader")->addComponent<Reader>();
  h.touchDown(10, 10);
  h.step();
  h.touchUp();
  h.step();
  // Frame 1 has the press and frame 2 the release that clicks. Had the click run after the
  // updates, the reader could not have seen Fire1 in frame 2.
  EXPECT_EQ(reader->pressedAt, 2);  // the release frame
}

TEST_F(UiTest, SliderClampsRoundsAndReportsChanges) {
  GameObject* root = canvas("c");
  GameObject* go = element("zoom", root, {100, 100, 400, 40});
  auto* s = go->addComponent<Slider>();
  auto* receiver = GameObject::create("zoomer")->addComponent<Receiver>();
  s->minValue = 0;
  s->maxValue = 4;
  s->wholeNumbers = true;
  std::vector<float> seen;
  s->onValueChanged.add([&](float v) { seen.push_back(v); });
  s->onValueChanged.add(receiver, "SliderValue");

  // 2.7 rounds to 3 and is reported. 3.2 and 3.4 round to 3 as well, so the value stays the same
  // and no callback runs. 9 is clamped to 4 and -1 to 0, which gives the three reports 3, 4, 0.
  s->setValue(2.7f);
  s->setValue(3.2f);  // rounds to 3: a change
  s->setValue(3.4f);  // still 3: no change, no call
  s->setValue(9);
  s->setValue(-1);
  // Changes the value silently: value() is 2 afterwards, but no 2 turns up in the list of reports.
  s->setValueWithoutNotify(2);
  EXPECT_EQ(seen, (std::vector<float>{3, 4, 0}));
  EXPECT_EQ(s->value(), 2.0f);
  EXPECT_EQ(receiver->calls.front(), "SliderValue 3.000000");
}

TEST_F(UiTest, SliderFollowsADraggingFinger) {
  GameObject* root = canvas("c");
  GameObject* go = element("bar", root, {100, 100, 400, 40});
  auto* s = go->addComponent<Slider>();
  GameObject* fill = GameObject::create("fill", &go->transform());
  s->fillRect = fill->addComponent<UiRect>();
  // With no size of its own, the fill is as wide as its anchors make it, so its width shows
  // directly how the slider has placed them.
  s->fillRect->sizeDelta = {0, 0};
  s->minValue = 0;
  s->maxValue = 10;

  // The bar spans x 100 to 500, so the value is (x - 100) / 400 x 10: 200 gives 2.5, and 400 gives
  // 7.5 with a fill 0.75 x 400 = 300 pixels wide.
  h.touchDown(200, 120);  // a quarter along
  h.step();
  EXPECT_FLOAT_EQ(s->value(), 2.5f);
  h.touchMove(400, 130);
  h.step();
  EXPECT_FLOAT_EQ(s->value(), 7.5f);
  EXPECT_FLOAT_EQ(s->fillRect->screenRect().width, 300.0f);
  // The finger is now outside the bar, yet the slider still follows it, because the drag belongs
  // to the widget where it began.
  h.touchMove(900, 130);  // past the end: clamped
  h.step();
  EXPECT_FLOAT_EQ(s->value(), 10.0f);
  h.touchUp();
  h.step();

  s->interactable = false;
  // If it were accepted, this tap would set the value to (150 - 100) / 400 x 10 = 1.25.
  h.tap(150, 120);
  EXPECT_FLOAT_EQ(s->value(), 10.0f);
}

TEST_F(UiTest, WidgetsTintTheirGraphicByState) {
  GameObject* root = canvas("c");
  Button* b = button("b", root, {0, 0, 100, 100});
  b->gameObject().getComponent<Image>()->color = {1, 0, 0, 1};
  // Builds the draw list anew on each call, so it sees the current tint. Index 0 is the button's
  // image, the only graphic in the scene.
  const auto colourOf = [&] { return UiSystem::current().drawList().at(0).color; };
  EXPECT_EQ(colourOf(), (Color{1, 0, 0, 1}));
  h.touchDown(10, 10);
  h.step();
  EXPECT_TRUE(b->pressed());
  // The state's tint is multiplied into the image's colour instead of replacing it: red 1 x 0.78,
  // with green and blue still 0. When not pressable, alpha is halved too.
  EXPECT_EQ(colourOf(), (Color{0.78f, 0, 0, 1}));
  h.touchUp();
  h.step();
  b->interactable = false;
  EXPECT_EQ(colourOf(), (Color{0.78f, 0, 0, 0.5f}));
}

TEST_F(UiTest, TouchOverUiIsKnownForTheFinger) {
  GameObject* root = canvas("c");
  // A bare image with no button or slider is enough to count as UI. Finger 0 at (50, 50) is inside
  // it and finger 1 at (500, 500) is not, so the answer must be kept per finger.
  element("panel", root, {0, 0, 100, 100});
  h.touchDown(50, 50, 0);
  h.touchDown(500, 500, 1);
  h.step();
  EXPECT_TRUE(UiSystem::current().touchOverUi(0));
  EXPECT_FALSE(UiSystem::current().touchOverUi(1));
}

TEST_F(UiTest, TheBackKeyPressesTheFirstReachableButtonOnlyForAPressThatWasTheScreens) {
  GameObject* root = canvas("c");
  Button* close = button("close", root, {400, 300, 100, 50});
  Button* back = button("back", root, {10, 600, 80, 80});
  auto* key = root->addComponent<BackKey>();
  // The order of this list decides, not the draw order: "close" is tried first and "back" gets its
  // turn only when a tap could not reach "close".
  key->buttons = {Ref<Button>(close), Ref<Button>(back)};
  // Runs one frame with the key down and one with it up. whileDown runs between the two, so a test
  // can change the scene after the press was seen but before the release.
  const auto backKey = [&](const std::function<void()>& whileDown = {}) {
    h.key(Key::Escape, true);
    h.step();
    if (whileDown) whileDown();
    h.key(Key::Escape, false);
    h.step();
  };
  h.step(2);
  backKey();
  EXPECT_EQ(clicks, std::vector<std::string>{"close"}) << "the first listed that a tap would reach";
  close->gameObject().setActive(false);
  backKey();
  EXPECT_EQ(clicks, (std::vector<std::string>{"close", "back"}));

  // A picture over everything that goes away with the release keeps the key for itself.
  clicks.clear();
  // Sort order 10 puts the cover above both buttons when the key goes down. Hiding it before the
  // release does not hand them the press, since reachability at the press counts too. The second
  // key press starts with the cover gone and "close" still inactive, so "back" is clicked.
  GameObject* cover = element("cover", canvas("promotion", 10), {0, 0, 1280, 720});
  backKey([&] { cover->setActive(false); });
  EXPECT_TRUE(clicks.empty());
  backKey();
  EXPECT_EQ(clicks, std::vector<std::string>{"back"});
}

TEST_F(UiTest, ImageFillIsClamped) {
  GameObject* root = canvas("c");
  auto* img = element("ring", root, {0, 0, 10, 10})->getComponent<Image>();
  img->fillMethod = FillMethod::Radial360;
  img->setFillAmount(1.7f);
  EXPECT_EQ(img->fillAmount(), 1.0f);
  img->setFillAmount(-0.2f);
  EXPECT_EQ(img->fillAmount(), 0.0f);
  img->sprite = std::make_shared<Sprite>(Sprite{Texture::solid(Color::red()), {}, "dot"});
  // With a sprite set, the image draws the sprite's texture, compared here by pointer and not by
  // content.
  EXPECT_EQ(img->drawTexture(), img->sprite->texture.get());
}

}  // namespace
