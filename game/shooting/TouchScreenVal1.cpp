/*
 * Resolves an anchored rectangle to screen pixels, tests touches against it and turns finger
 * movement into directions. Touch positions count y from the bottom while the rectangle counts
 * from the top, so each test flips y first. OnTouchPress puts the knob back at its rest point and
 * track moves it to the finger, so in one frame the press query belongs before the direction
 * queries. Both direction queries go through track and share its reference point.
 */
#include "game/shooting/TouchScreenVal1.h"

#include <glm/geometric.hpp>

#include "engine/core/Engine.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Screen.h"
#include "engine/ui/Overlay.h"

using engine::TouchPhase;
using engine::vec2;

namespace {

bool finished(TouchPhase p) { return p == TouchPhase::Ended || p == TouchPhase::Cancelled; }

const std::vector<engine::Touch>& touches() { return engine::InputSystem::current().touches(); }

}  // namespace

TouchScreenVal1::TouchScreenVal1() { Initial(); }

TouchScreenVal1::TouchScreenVal1(engine::Rect area, TouchPosition anchor) : Position(anchor), ButtonArea(area) {
  Initial();
}

// Offsets are added to the anchored position, so negative ones move a right or bottom pad inwards.
// On 1920 × 1080, BottomRight with (-20, -30, 200, 100) gives x = -20 + 1920 - 200 = 1700 and y =
// 1080 - 100 - 30 = 950. Width and height pass through unchanged.
engine::Rect TouchScreenVal1::resolve(engine::Rect a, TouchPosition anchor, int w, int h) {
  const float W = static_cast<float>(w), H = static_cast<float>(h);
  const float halfW = static_cast<float>(w / 2), halfH = static_cast<float>(h / 2);
  engine::Rect r = a;
  switch (anchor) {
    case TouchPosition::Top: r.x = a.x + halfW - a.width / 2, r.y = a.y; break;
    case TouchPosition::Middle: r.x = a.x + halfW - a.width / 2, r.y = a.y + halfH - a.height / 2; break;
    case TouchPosition::Bottom: r.x = a.x + halfW - a.width / 2, r.y = H - a.height + a.y; break;
    case TouchPosition::TopLeft: r.x = a.x, r.y = a.y; break;
    case TouchPosition::TopRight: r.x = W - a.width + a.x, r.y = a.y; break;
    case TouchPosition::MiddleLeft: r.x = a.x, r.y = a.y + halfH - a.height / 2; break;
    case TouchPosition::MiddleRight: r.x = W - a.width + a.x, r.y = a.y + halfH - a.height / 2; break;
    case TouchPosition::BottomLeft: r.x = a.x, r.y = H - a.height + a.y; break;
    case TouchPosition::BottomRight: r.x = a.x + W - a.width, r.y = H - a.height + a.y; break;
  }
  return r;
}

void TouchScreenVal1::Initial() {
  if (!engine::Engine::currentOrNull()) return;  // made before any engine: resolved on the first refresh
  AreaTouch = resolve(ButtonArea, Position, engine::Screen::width(), engine::Screen::height());
  // This is the rest point; buttonPosition itself takes it over in OnTouchPress.
  buttonPositionInitial = AreaTouch.center();
}

bool TouchScreenVal1::insideArea(vec2 p, int screenHeight) const {
  // On a screen 1080 high, a touch at y 1000 becomes 80 from the top. The edges of the rectangle
  // count as inside.
  const float y = static_cast<float>(screenHeight) - p.y;
  return AreaTouch.x <= p.x && p.x <= AreaTouch.x + AreaTouch.width && AreaTouch.y <= y &&
         y <= AreaTouch.y + AreaTouch.height;
}

void TouchScreenVal1::Update() {
  // The position is not tested: a finger lifted anywhere on the screen clears the press.
  for (const engine::Touch& t : touches())
    if (finished(t.phase)) IsPressed = false;
  AreaTouch = resolve(ButtonArea, Position, engine::Screen::width(), engine::Screen::height());
}

bool TouchScreenVal1::OnTouchPress() {
  buttonPosition = buttonPositionInitial;
  const int h = engine::Screen::height();
  bool pressed = false;
  for (const engine::Touch& t : touches()) {
    if (t.phase == TouchPhase::Began || t.phase == TouchPhase::Stationary) {
      if (insideArea(t.position, h)) {
        IsPressed = true;
        pressed = true;
      }
    } else {
      IsPressed = false;
    }
  }
  // One matching touch is enough for true, whereas IsPressed depends on the order of the touches,
  // since a later moving or finished one clears it.
  return pressed;
}

bool TouchScreenVal1::OnTouchRelease() {
  const int h = engine::Screen::height();
  bool released = false;
  for (const engine::Touch& t : touches()) {
    if (finished(t.phase)) {
      // Judged by where the finger was lifted; where it first came down plays no part.
      if (insideArea(t.position, h)) {
        IsPressed = true;
        released = true;
      }
    } else {
      IsPressed = false;
    }
  }
  return released;
}

// Follows every finger inside the pad. Returns the sum of their moves (y up); `lastDiff`
// gets the last finger's offset from the reference point, taken before fixdrag moves it.
vec2 TouchScreenVal1::track(bool fixdrag, vec2* lastDiff) {
  const int h = engine::Screen::height();
  vec2 sum(0.0f);
  for (const engine::Touch& t : touches()) {
    if (!insideArea(t.position, h)) continue;
    const vec2 p(t.position.x, static_cast<float>(h) - t.position.y);
    if (t.phase == TouchPhase::Began) {
      buttonPosition = controllerPositionTemp = controllerPositionNext = p;
      if (lastDiff) *lastDiff = vec2(0.0f);
    } else {
      controllerPositionNext = p;
      const vec2 d = p - controllerPositionTemp;
      sum += vec2(d.x, -d.y);
      if (lastDiff) *lastDiff = d;
      // Moves the reference halfway to the finger on each call. From 100 with the finger at 140
      // the offset is 40, then 20, then 10 if the finger rests. A second query in the same frame
      // moves it again and so reads a smaller offset. Without fixdrag the reference stays where
      // the touch began.
      if (fixdrag) controllerPositionTemp = glm::mix(controllerPositionTemp, p, 0.5f);
    }
    IsPressed = true;
    buttonPosition = p;
  }
  return sum;
}

vec2 TouchScreenVal1::OnTouchDirection(bool fixdrag) {
  const vec2 sum = track(fixdrag, nullptr);
  const float len = glm::length(sum);
  // The length test avoids dividing by zero when nothing moved or two fingers cancel out. A sum of
  // (3, 4) becomes (0.6, 0.8).
  return len > 0 ? sum / len : vec2(0.0f);
}

vec2 TouchScreenVal1::OnDragDirection(bool fixdrag) {
  vec2 diff(0.0f);
  track(fixdrag, &diff);
  return diff;
}

void TouchScreenVal1::Draw() {
  Update();
  // Eases the rest point towards the centre after a resize: at 0.02 s per frame it covers 6% of
  // the remaining distance. The clamp prevents overshoot on frames longer than a third of a
  // second.
  buttonPositionInitial =
      glm::mix(buttonPositionInitial, AreaTouch.center(), engine::clamp01(3 * engine::Time::deltaTime()));
  if (ImgBG) engine::Overlay::texture(AreaTouch, ImgBG);
  if (ImgButton) {
    // For an area 200 wide the knob is 100 across, or 150 while pressed.
    const float side = AreaTouch.width / 2 * (IsPressed ? 1.5f : 1.0f);
    engine::Overlay::texture({buttonPosition.x - side / 2, buttonPosition.y - side / 2, side, side}, ImgButton);
  }
}
