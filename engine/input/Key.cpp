/*
 * Turns keys into text names and text back into keys. One table, indexed by the numeric value of
 * Key, serves both directions: keyName reads it by index, while keyFromName normalizes its input
 * and searches it before trying the aliases. The tables are constant, so lookups share no changing
 * state.
 */
#include "engine/input/Key.h"

#include <array>
#include <cctype>
#include <string>

namespace engine {

namespace {

// Order must match the Key enum entry for entry, because the index is the enum value: Key::A is 1
// and kNames[1] is "a". A key inserted in one place only shifts every later name.
constexpr std::array<std::string_view, kKeyCount> kNames = {
    "none",
    "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m",
    "n", "o", "p", "q", "r", "s", "t", "u", "v", "w", "x", "y", "z",
    "digit0", "digit1", "digit2", "digit3", "digit4", "digit5", "digit6", "digit7", "digit8", "digit9",
    "uparrow", "downarrow", "leftarrow", "rightarrow",
    "space", "escape", "return", "backspace", "tab", "delete", "insert", "home", "end", "pageup", "pagedown",
    "leftshift", "rightshift", "leftctrl", "rightctrl", "leftalt", "rightalt",
    "f1", "f2", "f3", "f4", "f5", "f6", "f7", "f8", "f9", "f10", "f11", "f12",
    "minus", "equals", "comma", "period", "slash",
};

struct Alias {
  std::string_view name;
  Key key;
};
// Names here must be lower case without spaces, underscores or hyphens, since they are compared
// with normalized input.
constexpr Alias kAliases[] = {
    {"esc", Key::Escape},         {"enter", Key::Return},       {"up", Key::UpArrow},
    {"down", Key::DownArrow},     {"left", Key::LeftArrow},     {"right", Key::RightArrow},
    {"shift", Key::LeftShift},    {"ctrl", Key::LeftCtrl},      {"control", Key::LeftCtrl},
    {"alt", Key::LeftAlt},        {"back", Key::Escape},        {"del", Key::Delete},
};

}  // namespace

// Values outside the table, Key::Count included, give "none" instead of reading past the end.
std::string_view keyName(Key key) {
  const int i = static_cast<int>(key);
  return i >= 0 && i < kKeyCount ? kNames[static_cast<std::size_t>(i)] : std::string_view("none");
}

std::optional<Key> keyFromName(std::string_view name) {
  std::string lower;
  // "Left Shift", "left_shift" and "LEFT-SHIFT" all become "leftshift".
  for (char ch : name)
    if (ch != ' ' && ch != '_' && ch != '-') lower += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  if (lower.empty() || lower == "none") return std::nullopt;
  // The table holds "digit7", not "7", so a bare digit is computed: "7" gives Digit0 + 7, which is
  // Digit7.
  if (lower.size() == 1 && lower[0] >= '0' && lower[0] <= '9')
    return static_cast<Key>(static_cast<int>(Key::Digit0) + (lower[0] - '0'));
  for (int i = 1; i < kKeyCount; ++i)
    if (kNames[static_cast<std::size_t>(i)] == lower) return static_cast<Key>(i);
  for (const Alias& a : kAliases)
    if (a.name == lower) return a.key;
  return std::nullopt;
}

}  // namespace engine
