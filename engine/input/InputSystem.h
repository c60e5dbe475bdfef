#pragma once
// The input state of one engine. Hosts and tests feed events between frames (touchDown,
// keyDown, mouseMove, ...); the events wait in a queue until the input phase of the next
// frame, which turns them into this frame's state: touch phases, key and button edges,
// mouse motion, the named axes. Game code reads that state through the Input facade.
//
// Every edge is seen in exactly one frame: when a key, mouse button, finger or virtual
// button changes twice before a frame (a tap shorter than a frame), the second change
// waits for the frame after, so a press is never lost and never merged with its release.

#include <array>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/input/Key.h"
#include "engine/input/Touch.h"

namespace engine {

class InputSystem : public System {
 public:
  /// The finger id the mouse uses when mouseAsTouch is on.
  static constexpr int kMouseFinger = 0;

  InputSystem();
  /// The input system of the current engine (made on first use).
  static InputSystem& current() { return Engine::current().system<InputSystem>(); }

  int order() const override { return -100; }  // first in the input phase: the UI reads its result
  void input() override;
  /// Whatever was held while the app was covered is let go, as after a lost focus.
  void uncovered() override { releaseAll(); }

  // [SECTION] Feed: hosts and tests call these between frames; positions in pixels, origin bottom-left
  /// A finger touches the screen.
  void touchDown(int fingerId, vec2 pixel);
  /// A finger that is down moves.
  void touchMove(int fingerId, vec2 pixel);
  /// A finger leaves the screen at its last position.
  void touchUp(int fingerId);
  /// The host lost a finger (no click results from it).
  void touchCancel(int fingerId);
  void keyDown(Key key);
  void keyUp(Key key);
  /// The pointer's new position (the per-frame motion is the sum of the moves).
  void mouseMove(vec2 pixel);
  /// Relative motion (a locked cursor): the pointer moves by this many pixels from where it was.
  void mouseMoveBy(vec2 delta) { mouseMove(fedMousePosition_ + delta); }
  void mouseButtonDown(MouseButton button);
  void mouseButtonUp(MouseButton button);
  /// Wheel notches: y > 0 away from the user, x > 0 to the right.
  void mouseWheel(float y, float x = 0);
  /// Focus lost: every held key and button goes up and every touch is cancelled in the next frame.
  void releaseAll();
  /// The finger was put down and not yet lifted or cancelled, as fed (its events may still wait).
  bool fingerFed(int fingerId) const { return fedFingers_.count(fingerId) != 0; }
  /// When on, the left mouse button also drives finger kMouseFinger (the desktop's stand-in for a touch screen).
  bool mouseAsTouch = false;

  /// A touch or key event as it was fed (what a host records to play a run again).
  struct Fed {
    enum class Kind { TouchDown, TouchMove, TouchUp, TouchCancel, KeyDown, KeyUp } kind;
    int id = 0;  // the finger, or the key
    vec2 pixel{0.0f};
  };
  /// Sees every touch and key event fed from now on (empty: nobody looks).
  std::function<void(const Fed&)> onFed;

  // [SECTION] State of this frame
  const std::vector<Touch>& touches() const { return touches_; }
  bool keyHeld(Key k) const { return keys_[index(k)].held; }
  bool keyPressed(Key k) const { return keys_[index(k)].pressed; }
  bool keyReleased(Key k) const { return keys_[index(k)].released; }
  bool mouseHeld(MouseButton b) const { return mouse_[index(b)].held; }
  bool mousePressed(MouseButton b) const { return mouse_[index(b)].pressed; }
  bool mouseReleased(MouseButton b) const { return mouse_[index(b)].released; }
  vec2 mousePosition() const { return mousePosition_; }
  /// Pixels the pointer moved during this frame.
  vec2 mouseDelta() const { return mouseDelta_; }
  /// Wheel notches of this frame.
  vec2 scrollDelta() const { return scrollDelta_; }

  // [SECTION] Named axes and buttons
  /// The named axis: keys smoothed toward -1..1, mouse motion x 0.1 per pixel, wheel x 0.1 per notch; plus its virtual value.
  float axis(std::string_view name);
  /// As axis, without smoothing: -1, 0 or 1 for key axes.
  float axisRaw(std::string_view name);
  bool buttonHeld(std::string_view name);
  bool buttonPressed(std::string_view name);
  bool buttonReleased(std::string_view name);

  // [SECTION] Virtual input driven by on-screen controls
  /// Sets a virtual axis; it adds to the real axis of that name until cleared.
  void setVirtualAxis(std::string_view name, float value);
  void clearVirtualAxis(std::string_view name);
  /// The virtual part alone (0 when not set).
  float virtualAxis(std::string_view name) const;
  /// Presses a virtual button: it counts as the named button while held. Edges show in the next
  /// frame's input phase, or at once while the UI dispatches this frame's presses.
  void pressVirtualButton(std::string_view name);
  void releaseVirtualButton(std::string_view name);
  bool virtualButtonHeld(std::string_view name) const;
  bool virtualButtonPressed(std::string_view name) const;
  bool virtualButtonReleased(std::string_view name) const;

  /// Between these calls (the UI's dispatch in the input phase) virtual button edges apply at once.
  void beginDispatch() { dispatching_ = true; }
  void endDispatch() { dispatching_ = false; }

 private:
  struct Edge {
    bool held = false, pressed = false, released = false;
    void begin() { pressed = released = false; }
  };
  enum class Kind { TouchDown, TouchMove, TouchUp, TouchCancel, KeyDown, KeyUp, MouseMove, MouseDown, MouseUp, Wheel,
                    VirtualDown, VirtualUp };
  struct Event {
    Kind kind;
    int id = 0;
    vec2 value{0.0f};
    std::string name;
  };
  struct AxisBinding {
    std::string name;
    enum class Source { Keys, MouseX, MouseY, WheelY } source;
    Key negative = Key::None, positive = Key::None, altNegative = Key::None, altPositive = Key::None;
    float value = 0;  // smoothed value of key axes
  };
  struct ButtonBinding {
    std::string name;
    std::vector<Key> keys;
    std::vector<MouseButton> mouse;
  };

  static std::size_t index(Key k) { return static_cast<std::size_t>(k); }
  static std::size_t index(MouseButton b) { return static_cast<std::size_t>(b); }
  /// Applies one event to this frame's state (the caller has checked that its channel may still change).
  void apply(const Event& e);
  void feedVirtual(Event e);
  std::string channel(const Event& e) const;
  Touch* findTouch(int fingerId);
  void smoothAxes(float dt);
  float rawKeys(const AxisBinding& a) const;
  AxisBinding* findAxis(std::string_view name);
  const ButtonBinding* findButton(std::string_view name) const;
  /// Held, pressed or released (by `which`) through any of the button's keys, mouse buttons or its virtual button.
  bool button(std::string_view name, bool Edge::*which);
  void unknown(std::string_view what, std::string_view name);

  std::deque<Event> queue_;
  std::unordered_set<std::string> changed_;  // channels with an edge this frame
  std::vector<Touch> touches_;
  std::array<Edge, kKeyCount> keys_{};
  std::array<Edge, kMouseButtonCount> mouse_{};
  vec2 mousePosition_{0.0f};
  bool mouseKnown_ = false;  // the first position is where the pointer is, not a motion from (0, 0)
  vec2 mouseDelta_{0.0f};
  vec2 scrollDelta_{0.0f};
  // What has been fed but maybe not applied yet: releaseAll and mouseAsTouch need it.
  std::array<bool, kMouseButtonCount> fedMouse_{};
  vec2 fedMousePosition_{0.0f};
  std::unordered_set<int> fedFingers_;
  std::unordered_set<int> fedKeys_;

  std::vector<AxisBinding> axes_;
  std::vector<ButtonBinding> buttons_;
  std::unordered_map<std::string, float> virtualAxes_;
  std::unordered_map<std::string, Edge> virtualButtons_;
  std::unordered_set<std::string> warned_;
  bool dispatching_ = false;
};

}  // namespace engine
