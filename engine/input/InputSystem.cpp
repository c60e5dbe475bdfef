/*
 * Queues fed events and, once a frame in input(), turns them into touch phases, key and button
 * edges, pointer motion and smoothed axes. Two views of the devices run side by side: the fed
 * state changes as soon as a host calls, while the state that queries read changes when the event
 * is applied. Events are grouped by channel, and a channel that had an edge this frame holds back
 * its later events, which keeps their order. Virtual buttons take the same path, except that the
 * UI's dispatch may apply their edges at once. Named queries then combine bindings with virtual
 * values.
 */
#include "engine/input/InputSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace engine {

namespace {

// Key axes move toward their target at this many units per second (and fall back at the same
// rate), like an analogue stick; pressing the opposite way snaps through zero first.
constexpr float kAxisSensitivity = 3.0f;
constexpr float kAxisGravity = 3.0f;
// Smoothed key axes closer to zero than this become exactly 0.
constexpr float kAxisDeadZone = 0.001f;
// Mouse axes: pixels of motion per frame times this; the wheel: notches times this.
constexpr float kMouseAxisScale = 0.1f;
constexpr float kWheelAxisScale = 0.1f;

// Lands on the target instead of overshooting: from 0.9 to 1 with a step of 0.3 gives 1.
float moveToward(float from, float to, float step) {
  if (std::fabs(to - from) <= step) return to;
  return from + (to > from ? step : -step);
}

}  // namespace

InputSystem::InputSystem() {
  using S = AxisBinding::Source;
  // The keys are listed as negative, positive, then the alternate negative and positive. The mouse
  // and wheel rows leave them at None.
  axes_ = {
      {"Horizontal", S::Keys, Key::A, Key::D, Key::LeftArrow, Key::RightArrow},
      {"Vertical", S::Keys, Key::S, Key::W, Key::DownArrow, Key::UpArrow},
      {"Mouse X", S::MouseX},
      {"Mouse Y", S::MouseY},
      {"Mouse ScrollWheel", S::WheelY},
  };
  // Each row holds a name, its keys and its mouse buttons, and any one of them is enough. A key
  // may serve several rows, as Space does for Jump and Submit.
  buttons_ = {
      {"Jump", {Key::Space}, {}},
      {"Fire1", {Key::LeftCtrl}, {MouseButton::Left}},
      {"Fire2", {Key::LeftAlt}, {MouseButton::Right}},
      {"Fire3", {Key::LeftShift}, {MouseButton::Middle}},
      {"Submit", {Key::Return, Key::Space}, {}},
      {"Cancel", {Key::Escape}, {}},
  };
}

// [SECTION] Feed

void InputSystem::touchDown(int fingerId, vec2 pixel) {
  // The listener runs at feed time, before the fed state and the queue change, so it also sees
  // events that input() will hold back or ignore.
  if (onFed) onFed({Fed::Kind::TouchDown, fingerId, pixel});
  fedFingers_.insert(fingerId);
  queue_.push_back({Kind::TouchDown, fingerId, pixel, {}});
}

void InputSystem::touchMove(int fingerId, vec2 pixel) {
  if (onFed) onFed({Fed::Kind::TouchMove, fingerId, pixel});
  queue_.push_back({Kind::TouchMove, fingerId, pixel, {}});
}

void InputSystem::touchUp(int fingerId) {
  if (onFed) onFed({Fed::Kind::TouchUp, fingerId, {}});
  fedFingers_.erase(fingerId);
  queue_.push_back({Kind::TouchUp, fingerId, {}, {}});
}

void InputSystem::touchCancel(int fingerId) {
  if (onFed) onFed({Fed::Kind::TouchCancel, fingerId, {}});
  fedFingers_.erase(fingerId);
  queue_.push_back({Kind::TouchCancel, fingerId, {}, {}});
}

void InputSystem::keyDown(Key key) {
  // Neither value is a key that can be held, so both stop before the listener, the fed set and the
  // queue.
  if (key == Key::None || key == Key::Count) return;
  if (onFed) onFed({Fed::Kind::KeyDown, static_cast<int>(key), {}});
  fedKeys_.insert(static_cast<int>(key));
  queue_.push_back({Kind::KeyDown, static_cast<int>(key), {}, {}});
}

void InputSystem::keyUp(Key key) {
  if (key == Key::None || key == Key::Count) return;
  if (onFed) onFed({Fed::Kind::KeyUp, static_cast<int>(key), {}});
  fedKeys_.erase(static_cast<int>(key));
  queue_.push_back({Kind::KeyUp, static_cast<int>(key), {}, {}});
}

void InputSystem::mouseMove(vec2 pixel) {
  // Updated at once so that several mouseMoveBy calls before one frame add up.
  fedMousePosition_ = pixel;
  queue_.push_back({Kind::MouseMove, 0, pixel, {}});
  if (mouseAsTouch && fedMouse_[index(MouseButton::Left)]) touchMove(kMouseFinger, pixel);
}

void InputSystem::mouseButtonDown(MouseButton button) {
  // A repeated down must not put the finger down twice, so the old fed state is read before it is
  // overwritten.
  const bool wasDown = fedMouse_[index(button)];
  fedMouse_[index(button)] = true;
  queue_.push_back({Kind::MouseDown, static_cast<int>(button), {}, {}});
  // The touch starts at the fed position, because mousePosition_ may still lag behind queued
  // moves.
  if (mouseAsTouch && button == MouseButton::Left && !wasDown) touchDown(kMouseFinger, fedMousePosition_);
}

void InputSystem::mouseButtonUp(MouseButton button) {
  const bool wasDown = fedMouse_[index(button)];
  fedMouse_[index(button)] = false;
  queue_.push_back({Kind::MouseUp, static_cast<int>(button), {}, {}});
  // Without a fed press there may be no finger to lift, and applying the lift would log a warning.
  if (mouseAsTouch && button == MouseButton::Left && wasDown) touchUp(kMouseFinger);
}

void InputSystem::mouseWheel(float y, float x) { queue_.push_back({Kind::Wheel, 0, {x, y}, {}}); }

void InputSystem::releaseAll() {
  // Works on a copy, since keyUp erases from fedKeys_ and would upset a loop over the set itself.
  const std::vector<int> keys(fedKeys_.begin(), fedKeys_.end());
  for (int k : keys) keyUp(static_cast<Key>(k));
  for (int b = 0; b < kMouseButtonCount; ++b)
    if (fedMouse_[static_cast<std::size_t>(b)]) {
      fedMouse_[static_cast<std::size_t>(b)] = false;
      // Queued directly rather than through mouseButtonUp, which would lift the mouse's finger as
      // a normal touchUp. That finger is in fedFingers_ and gets cancelled below instead.
      queue_.push_back({Kind::MouseUp, b, {}, {}});
    }
  const std::vector<int> fingers(fedFingers_.begin(), fedFingers_.end());
  for (int f : fingers) touchCancel(f);
}

// [SECTION] The input phase

void InputSystem::input() {
  const float dt = Engine::current().clock().realDelta;

  // Last frame's edges are over: lifted fingers leave the list, the rest stand still until moved.
  touches_.erase(std::remove_if(touches_.begin(), touches_.end(),
                                [](const Touch& t) {
                                  return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Cancelled;
                                }),
                 touches_.end());
  for (Touch& t : touches_) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = vec2(0.0f);
    // Adds up the time a finger rests; a move applied later in this phase sets it back to one
    // frame's delta.
    t.deltaTime += dt;
  }
  // Only the pressed and released flags are cleared; held carries over. Edges applied during the
  // last dispatch end here too, so they also last one frame.
  for (Edge& e : keys_) e.begin();
  for (Edge& e : mouse_) e.begin();
  for (auto& [name, e] : virtualButtons_) e.begin();
  mouseDelta_ = vec2(0.0f);
  scrollDelta_ = vec2(0.0f);
  // Must happen before the queue is read, or last frame's edges would go on blocking their
  // channels.
  changed_.clear();

  // Events in the order they came; one that would be a second change of its key, button or
  // finger in this frame waits, with everything after it on the same channel.
  std::deque<Event> waiting;
  for (Event& e : queue_) {
    // Down, up, down of one key fed before a single frame spread over three: the first down now,
    // the up next frame, the second down in the one after.
    if (changed_.count(channel(e)))
      waiting.push_back(std::move(e));
    else
      apply(e);
  }
  queue_ = std::move(waiting);

  // Runs after the events, so a key pressed in this frame already moves its axis: at dt 0.1 from 0
  // to 0.3.
  smoothAxes(dt);
}

// The prefix keeps finger 0, key 0 and mouse button 0 apart. Moves share their finger's channel,
// so a move fed after a lift can't overtake it.
std::string InputSystem::channel(const Event& e) const {
  switch (e.kind) {
    case Kind::TouchDown: case Kind::TouchMove: case Kind::TouchUp: case Kind::TouchCancel:
      return "t" + std::to_string(e.id);
    case Kind::KeyDown: case Kind::KeyUp:
      return "k" + std::to_string(e.id);
    case Kind::MouseDown: case Kind::MouseUp:
      return "m" + std::to_string(e.id);
    case Kind::VirtualDown: case Kind::VirtualUp:
      return "v" + e.name;
    case Kind::MouseMove: case Kind::Wheel:
      break;
  }
  // Pointer moves and wheel steps get the empty channel, which is never marked as changed, so they
  // are applied in the frame that reads them.
  return {};
}

// The pointer is good only until touches_ next grows or shrinks.
Touch* InputSystem::findTouch(int fingerId) {
  for (Touch& t : touches_)
    if (t.fingerId == fingerId) return &t;
  return nullptr;
}

void InputSystem::apply(const Event& e) {
  const auto setEdge = [&](Edge& edge, bool down) {
    if (edge.held == down) return;  // a repeat (key auto-repeat, a second down): no edge
    edge.held = down;
    (down ? edge.pressed : edge.released) = true;
    // Reached only on a real change, so a key repeat doesn't hold back the release that follows
    // it.
    changed_.insert(channel(e));
  };
  switch (e.kind) {
    case Kind::TouchDown: {
      if (findTouch(e.id)) {  // the host missed the lift: treat it as a move
        Event move = e;
        move.kind = Kind::TouchMove;
        apply(move);
        return;
      }
      Touch t;
      t.fingerId = e.id;
      t.position = t.startPosition = e.value;
      t.phase = TouchPhase::Began;
      touches_.push_back(t);
      // Marking the channel makes later moves wait a frame, so Began is not overwritten by Moved
      // before game code sees it.
      changed_.insert(channel(e));
      return;
    }
    case Kind::TouchMove: {
      Touch* t = findTouch(e.id);
      if (!t) return;  // a move of a finger that is not down: nothing to move
      const vec2 d = e.value - t->position;
      // A move to the same spot leaves the finger Stationary and its resting time running.
      if (d == vec2(0.0f)) return;
      // Several moves in a frame add up. A finger that goes out and back has a zero delta but
      // still counts as Moved.
      t->deltaPosition += d;
      t->position = e.value;
      t->phase = TouchPhase::Moved;
      t->deltaTime = Engine::current().clock().realDelta;
      return;
    }
    case Kind::TouchUp:
    case Kind::TouchCancel: {
      Touch* t = findTouch(e.id);
      if (!t) {
        logWarning("Input: finger " + std::to_string(e.id) + " lifted but it was not down");
        return;
      }
      // The finger stays in the list with its last position for this frame; the next input()
      // removes it.
      t->phase = e.kind == Kind::TouchUp ? TouchPhase::Ended : TouchPhase::Cancelled;
      changed_.insert(channel(e));
      return;
    }
    // The id is used as an index unchecked; keyDown and keyUp have already turned away None and
    // Count.
    case Kind::KeyDown: setEdge(keys_[static_cast<std::size_t>(e.id)], true); return;
    case Kind::KeyUp: setEdge(keys_[static_cast<std::size_t>(e.id)], false); return;
    case Kind::MouseDown: setEdge(mouse_[static_cast<std::size_t>(e.id)], true); return;
    case Kind::MouseUp: setEdge(mouse_[static_cast<std::size_t>(e.id)], false); return;
    case Kind::VirtualDown: setEdge(virtualButtons_[e.name], true); return;
    case Kind::VirtualUp: setEdge(virtualButtons_[e.name], false); return;
    case Kind::MouseMove:
      if (mouseKnown_) mouseDelta_ += e.value - mousePosition_;
      mouseKnown_ = true;
      mousePosition_ = e.value;
      return;
    case Kind::Wheel:
      scrollDelta_ += e.value;
      return;
  }
}

// Two keys for the same side count once, so D with the right arrow gives 1, and opposite sides
// cancel to 0.
float InputSystem::rawKeys(const AxisBinding& a) const {
  float v = 0;
  if (keyHeld(a.positive) || keyHeld(a.altPositive)) v += 1;
  if (keyHeld(a.negative) || keyHeld(a.altNegative)) v -= 1;
  return v;
}

void InputSystem::smoothAxes(float dt) {
  for (AxisBinding& a : axes_) {
    if (a.source != AxisBinding::Source::Keys) continue;
    const float target = rawKeys(a);
    // At 0.6 with only the opposite key held and dt 0.1, the value drops to 0 and ends the frame
    // at -0.3 rather than 0.3.
    if (target != 0 && a.value * target < 0) a.value = 0;  // reversing snaps through zero
    a.value = moveToward(a.value, target, (target != 0 ? kAxisSensitivity : kAxisGravity) * dt);
    if (std::fabs(a.value) < kAxisDeadZone) a.value = 0;
  }
}

// [SECTION] Named axes and buttons

void InputSystem::unknown(std::string_view what, std::string_view name) {
  // Once per name: a per-frame read of a misspelt axis would otherwise fill the log.
  if (warned_.insert(std::string(what) + ":" + std::string(name)).second)
    logWarning("Input: no " + std::string(what) + " named \"" + std::string(name) + "\"");
}

InputSystem::AxisBinding* InputSystem::findAxis(std::string_view name) {
  for (AxisBinding& a : axes_)
    if (a.name == name) return &a;
  return nullptr;
}

const InputSystem::ButtonBinding* InputSystem::findButton(std::string_view name) const {
  for (const ButtonBinding& b : buttons_)
    if (b.name == name) return &b;
  return nullptr;
}

float InputSystem::axis(std::string_view name) {
  const auto v = virtualAxes_.find(std::string(name));
  const float virt = v == virtualAxes_.end() ? 0.0f : v->second;
  AxisBinding* a = findAxis(name);
  if (!a) {
    // A name that has only a virtual value is valid; the warning is for names with neither a
    // binding nor a virtual value.
    if (v == virtualAxes_.end()) unknown("axis", name);
    return virt;
  }
  switch (a->source) {
    // Key axes are clamped after the sum, so 0.6 from keys plus 0.8 virtual reads 1. Mouse and
    // wheel axes have no such limit.
    case AxisBinding::Source::Keys: return std::clamp(a->value + virt, -1.0f, 1.0f);
    case AxisBinding::Source::MouseX: return mouseDelta_.x * kMouseAxisScale + virt;
    case AxisBinding::Source::MouseY: return mouseDelta_.y * kMouseAxisScale + virt;
    case AxisBinding::Source::WheelY: return scrollDelta_.y * kWheelAxisScale + virt;
  }
  return virt;
}

float InputSystem::axisRaw(std::string_view name) {
  AxisBinding* a = findAxis(name);
  if (a && a->source == AxisBinding::Source::Keys) {
    const auto v = virtualAxes_.find(std::string(name));
    // The virtual part is added as it is, so a stick at 0.4 with no key down reads 0.4.
    return std::clamp(rawKeys(*a) + (v == virtualAxes_.end() ? 0.0f : v->second), -1.0f, 1.0f);
  }
  // Mouse, wheel and purely virtual axes have no smoothing to skip; unknown names get their
  // warning there.
  return axis(name);
}

// The member pointer picks the flag to test, so held, pressed and released share one search. Each
// source is tested on its own: with Return held, pressing Space makes "Submit" pressed again.
bool InputSystem::button(std::string_view name, bool Edge::*which) {
  const ButtonBinding* b = findButton(name);
  const auto virt = virtualButtons_.find(std::string(name));
  if (!b && virt == virtualButtons_.end()) {
    unknown("button", name);
    return false;
  }
  if (virt != virtualButtons_.end() && virt->second.*which) return true;
  if (!b) return false;
  for (Key k : b->keys)
    if (keys_[index(k)].*which) return true;
  for (MouseButton m : b->mouse)
    if (mouse_[index(m)].*which) return true;
  return false;
}

bool InputSystem::buttonHeld(std::string_view name) { return button(name, &Edge::held); }
bool InputSystem::buttonPressed(std::string_view name) { return button(name, &Edge::pressed); }
bool InputSystem::buttonReleased(std::string_view name) { return button(name, &Edge::released); }

// [SECTION] Virtual input

void InputSystem::setVirtualAxis(std::string_view name, float value) {
  // NaN and infinity are stored as 0, since NaN would pass through the clamp in axis(). The name
  // still counts as set.
  virtualAxes_[std::string(name)] = std::isfinite(value) ? value : 0.0f;
}

// If the name has no binding either, reading it through axis() counts as unknown again.
void InputSystem::clearVirtualAxis(std::string_view name) { virtualAxes_.erase(std::string(name)); }

float InputSystem::virtualAxis(std::string_view name) const {
  const auto it = virtualAxes_.find(std::string(name));
  return it == virtualAxes_.end() ? 0.0f : it->second;
}

void InputSystem::pressVirtualButton(std::string_view name) {
  virtualButtons_.try_emplace(std::string(name));  // known from now on, so reading it is not an unknown name
  feedVirtual({Kind::VirtualDown, 0, {}, std::string(name)});
}

void InputSystem::feedVirtual(Event e) {
  // While the UI dispatches this frame's presses, an edge applies at once so that this frame's
  // per-frame code sees it; otherwise (and when its button already changed or has events
  // waiting) it waits for the next input phase like any other event.
  const std::string ch = channel(e);
  // An edge must not overtake an earlier one of its button still in the queue, such as a release
  // passing its own press.
  const bool waiting = std::any_of(queue_.begin(), queue_.end(), [&](const Event& q) { return channel(q) == ch; });
  // When a button is pressed and released within one dispatch, the press applies now and marks the
  // channel, so the release waits for the next input phase and both edges are seen.
  if (dispatching_ && !changed_.count(ch) && !waiting)
    apply(e);
  else
    queue_.push_back(std::move(e));
}

void InputSystem::releaseVirtualButton(std::string_view name) {
  // Makes the name known even if it was never pressed; releasing a button that isn't held then
  // produces no edge.
  virtualButtons_.try_emplace(std::string(name));
  feedVirtual({Kind::VirtualUp, 0, {}, std::string(name)});
}

// Looks the name up without adding it, so an unknown button reads false and stays unknown, with no
// warning. The two queries below do the same.
bool InputSystem::virtualButtonHeld(std::string_view name) const {
  const auto it = virtualButtons_.find(std::string(name));
  return it != virtualButtons_.end() && it->second.held;
}

bool InputSystem::virtualButtonPressed(std::string_view name) const {
  const auto it = virtualButtons_.find(std::string(name));
  return it != virtualButtons_.end() && it->second.pressed;
}

bool InputSystem::virtualButtonReleased(std::string_view name) const {
  const auto it = virtualButtons_.find(std::string(name));
  return it != virtualButtons_.end() && it->second.released;
}

}  // namespace engine
