#pragma once
// Keyboard keys and mouse buttons, independent of the window library. The window host
// maps its key codes to these; scripts and tests name them in text ("space", "a", "f1").

#include <optional>
#include <string_view>

namespace engine {

enum class Key {
  None,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
  UpArrow, DownArrow, LeftArrow, RightArrow,
  Space, Escape, Return, Backspace, Tab, Delete, Insert, Home, End, PageUp, PageDown,
  LeftShift, RightShift, LeftCtrl, RightCtrl, LeftAlt, RightAlt,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  Minus, Equals, Comma, Period, Slash,
  Count  // number of keys; not a key
};

inline constexpr int kKeyCount = static_cast<int>(Key::Count);

enum class MouseButton { Left, Right, Middle };

inline constexpr int kMouseButtonCount = 3;

/// The key's text name, lower case ("a", "digit1", "space", "leftshift", "f5"); "none" for Key::None.
std::string_view keyName(Key key);
/// The key of a text name (any case; also "0".."9", "esc", "enter", "up", "ctrl", "shift", "alt"); empty when unknown.
std::optional<Key> keyFromName(std::string_view name);

}  // namespace engine
