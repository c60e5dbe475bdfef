#pragma once
// The operations bound to a widget: a button's click, a slider's value change. A binding is
// a function, or a component and the name of one of its members (from its methods() table),
// as a scene binds them. A member binding passes its fixed argument when it has one, else
// the event's value (a slider's new value; nothing for a click).

#include <any>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

class UiEvent {
 public:
  struct Binding {
    std::function<void(const std::any& value)> function;
    Ref<Component> target;
    std::string method;
    std::any argument;  // empty: pass the event's value
  };

  /// Binds a function without arguments.
  void add(std::function<void()> f);
  /// Binds a function that takes the event's value (a slider's new value).
  void add(std::function<void(float)> f);
  /// Binds the member `method` of `target`; it receives the event's value, if any.
  void add(Ref<Component> target, std::string method);
  /// Binds the member `method` of `target` with a fixed argument (a C string is stored as std::string).
  void add(Ref<Component> target, std::string method, std::any argument);
  void clear() { bindings_.clear(); }
  std::size_t size() const { return bindings_.size(); }
  const std::vector<Binding>& bindings() const { return bindings_; }

  /// Runs every binding in order. A binding whose target is gone is skipped; an unknown member
  /// or a failing binding is logged with `owner` (the widget) and the others still run.
  void invoke(const std::any& value, std::string_view owner) const;

 private:
  std::vector<Binding> bindings_;
};

}  // namespace engine
