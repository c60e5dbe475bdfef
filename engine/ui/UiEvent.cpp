/*
 * Holds the operations bound to a widget and runs them when it fires. The add overloads reduce
 * each kind of binding to one record; invoke calls the record's function if it has one, and
 * otherwise looks the member up by name at that moment. Exceptions end in the log, so one failing
 * binding does not stop those after it.
 */
#include "engine/ui/UiEvent.h"

#include "engine/core/Log.h"

namespace engine {

void UiEvent::add(std::function<void()> f) {
  if (!f) return;
  bindings_.push_back({[f = std::move(f)](const std::any&) { f(); }, {}, {}, {}});
}

void UiEvent::add(std::function<void(float)> f) {
  if (!f) return;
  bindings_.push_back({[f = std::move(f)](const std::any& v) {
                         // The cast matches the exact type, so an int or an empty value gives null
                         // and f receives 0.
                         const float* x = std::any_cast<float>(&v);
                         f(x ? *x : 0.0f);
                       },
                       {}, {}, {}});
}

void UiEvent::add(Ref<Component> target, std::string method) {
  bindings_.push_back({{}, std::move(target), std::move(method), {}});
}

void UiEvent::add(Ref<Component> target, std::string method, std::any argument) {
  // Storing a std::string copies the characters, so the binding does not depend on the caller's
  // pointer.
  if (const char* const* s = std::any_cast<const char*>(&argument)) argument = std::string(*s);
  bindings_.push_back({{}, std::move(target), std::move(method), std::move(argument)});
}

void UiEvent::invoke(const std::any& value, std::string_view owner) const {
  // A copy: a binding may rebind the widget it belongs to.
  const std::vector<Binding> bindings = bindings_;
  for (const Binding& b : bindings) {
    try {
      if (b.function) {
        b.function(value);
        continue;
      }
      Component* c = b.target.get();
      if (!c) continue;  // the bound object is gone: this step does nothing
      const MethodTable::Method* m = c->methods().find(b.method);
      if (!m || !m->call) {
        logWarning(std::string(owner) + ": " + c->typeName() + " on \"" + c->name() + "\" has no method \"" + b.method + "\"");
        continue;
      }
      // When neither the binding nor the event has a value, as for a click, the member is called
      // with nullptr.
      const std::any& arg = b.argument.has_value() ? b.argument : value;
      if (!m->call(*c, arg.has_value() ? &arg : nullptr))
        logWarning(std::string(owner) + ": " + c->typeName() + "." + b.method + " on \"" + c->name() +
            "\" takes another argument type");
    } catch (const std::exception& ex) {
      logError(std::string(owner) + ": a bound operation failed: " + ex.what());
    } catch (...) {
      logError(std::string(owner) + ": a bound operation failed");
    }
  }
}

}  // namespace engine
