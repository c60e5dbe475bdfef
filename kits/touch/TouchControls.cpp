#include "kits/touch/TouchControls.h"

#include <algorithm>

#include "engine/input/InputSystem.h"
#include "engine/input/Screen.h"

namespace kits {

engine::Rect resolveAnchored(engine::Rect a, Anchor anchor, int w, int h) {
  // The screen is halved as an integer: at width 801 a 100 wide rectangle starts at 400 - 50 = 350
  // before x is added.
  const float cx = static_cast<float>(w / 2) - a.width / 2;  // left of a centred rectangle, before x
  const float cy = static_cast<float>(h / 2) - a.height / 2;
  const float W = static_cast<float>(w), H = static_cast<float>(h);
  engine::Rect r = a;
  switch (anchor) {
    case Anchor::Top: r.x = a.x + cx, r.y = a.y; break;
    case Anchor::Middle: r.x = a.x + cx, r.y = a.y + cy; break;
    // The offset still runs downward, so a negative y lifts the rectangle off the edge: H 600,
    // height 100 and y -20 give 480.
    case Anchor::Bottom: r.x = a.x + cx, r.y = H - a.height + a.y; break;
    case Anchor::TopLeft: r.x = a.x, r.y = a.y; break;
    case Anchor::TopRight: r.x = W - a.width + a.x, r.y = a.y; break;
    case Anchor::MiddleLeft: r.x = a.x, r.y = a.y + cy; break;
    case Anchor::MiddleRight: r.x = W - a.width + a.x, r.y = a.y + cy; break;
    case Anchor::BottomLeft: r.x = a.x, r.y = H - a.height + a.y; break;
    case Anchor::BottomRight: r.x = a.x + W - a.width, r.y = H - a.height + a.y; break;
  }
  return r;
}

TouchControls& TouchControls::current() { return engine::Engine::current().system<TouchControls>(); }

void TouchControls::input() {
  // Must come before the reset below, or the edge queries would have no earlier state to compare
  // with.
  wasHeld_ = held_;
  for (auto& [name, on] : held_) on = false;
  axes_.clear();
  engine::InputSystem& in = engine::InputSystem::current();
  // A control may disable itself or another while polling: go over a copy.
  const std::vector<TouchControl*> controls = controls_;
  // The live list is searched by address before the pointer is used, since an earlier poll may
  // have unregistered this control.
  for (TouchControl* c : controls)
    if (std::find(controls_.begin(), controls_.end(), c) != controls_.end() && c->isActiveAndEnabled())
      c->poll(*this, in.touches());
  // On-screen widgets of the UI may press the engine's virtual buttons and axes: they count too.
  // (The engine's key axes already hold their virtual part.)
  for (const char* name : {"Fire1", "Fire2", "Jump"})
    if (in.virtualButtonHeld(name)) holdButton(name);
  for (const char* name : {"Mouse X", "Mouse Y"}) addAxis(name, in.virtualAxis(name));
  // Only the virtual part is added here; the full key axes further down already contain it, so
  // running both would count it twice.
  if (!desktopStandIns) {
    addAxis("Horizontal", in.virtualAxis("Horizontal"));
    addAxis("Vertical", in.virtualAxis("Vertical"));
    return;
  }
  addAxis("Horizontal", in.axis("Horizontal"));
  addAxis("Vertical", in.axis("Vertical"));
  addAxis("Mouse ScrollWheel", in.scrollDelta().y * 0.1f);
  if (mouseLook) {
    addAxis("Mouse X", in.mouseDelta().x * mouseLookScale);
    addAxis("Mouse Y", in.mouseDelta().y * mouseLookScale);
  }
  if (in.keyHeld(engine::Key::LeftCtrl)) holdButton("Fire1");
  if ((rightButtonIsFire2 && in.mouseHeld(engine::MouseButton::Right)) || in.keyHeld(engine::Key::LeftAlt))
    holdButton("Fire2");
  if (in.keyHeld(engine::Key::Space)) holdButton("Jump");
}

float TouchControls::axis(std::string_view name) const {
  auto it = axes_.find(std::string(name));
  return it == axes_.end() ? 0.0f : it->second;
}

bool TouchControls::buttonHeld(std::string_view name) const {
  auto it = held_.find(std::string(name));
  return it != held_.end() && it->second;
}

bool TouchControls::buttonPressed(std::string_view name) const {
  auto was = wasHeld_.find(std::string(name));
  // A name with no entry counts as not held before, so its very first hold is a press.
  return buttonHeld(name) && !(was != wasHeld_.end() && was->second);
}

bool TouchControls::buttonReleased(std::string_view name) const {
  auto was = wasHeld_.find(std::string(name));
  return !buttonHeld(name) && was != wasHeld_.end() && was->second;
}

bool TouchControls::keyHeld(engine::Key key) const {
  return desktopStandIns && engine::InputSystem::current().keyHeld(key);
}

bool TouchControls::keyPressed(engine::Key key) const {
  return desktopStandIns && engine::InputSystem::current().keyPressed(key);
}

// A missing entry starts at 0, and the sum is not clamped: two sources giving 0.8 read as 1.6.
void TouchControls::addAxis(std::string_view name, float value) { axes_[std::string(name)] += value; }
void TouchControls::holdButton(std::string_view name) { held_[std::string(name)] = true; }

void TouchControls::registerControl(TouchControl& c) {
  if (std::find(controls_.begin(), controls_.end(), &c) == controls_.end()) controls_.push_back(&c);
}

void TouchControls::unregisterControl(TouchControl& c) { std::erase(controls_, &c); }

void TouchControl::onEnable() { TouchControls::current().registerControl(*this); }
void TouchControl::onDisable() { TouchControls::current().unregisterControl(*this); }
// The list holds raw pointers, so a control must leave it before it dies; removing one that is
// already gone does nothing.
void TouchControl::onDestroy() { TouchControls::current().unregisterControl(*this); }

engine::Rect TouchControl::screenArea() const {
  const int w = engine::Screen::width(), h = engine::Screen::height();
  // Without a positive size the anchor and offsets are ignored.
  if (area.width <= 0 || area.height <= 0) return {0, 0, static_cast<float>(w), static_cast<float>(h)};
  return resolveAnchored(area, anchor, w, h);
}

bool TouchControl::inside(engine::vec2 p) const {
  const engine::Rect r = screenArea();
  // Touches count y from the bottom, rectangles from the top: at height 600, a touch at y 100 is
  // tested at 500.
  const float y = static_cast<float>(engine::Screen::height()) - p.y;
  return p.x >= r.x && p.x <= r.x + r.width && y >= r.y && y <= r.y + r.height;
}

}  // namespace kits
