#pragma once
// The name -> member table of a component class, for delayed calls by name, timed
// routines started by name and messages sent by name. Declare it once, next to the class:
//
//   const engine::MethodTable& LevelManger::methods() const {
//     static const auto table = engine::MethodTable::of<LevelManger>("LevelManger", [](auto& t) {
//       t.call("StartGame", &LevelManger::StartGame);
//       t.call("ApplyDamage", &LevelManger::ApplyDamage);   // void(float): takes the message argument
//       t.routine("FadeOut", &LevelManger::FadeOut);
//     });
//     return table;
//   }

#include <any>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace engine {

class Component;
class Routine;

class MethodTable {
 public:
  struct Method {
    /// Runs the member; `arg` is the message argument or nullptr. Returns false when the
    /// member needs an argument of another type than the one given.
    std::function<bool(Component&, const std::any* arg)> call;
    /// Builds the routine of a routine member (the scheduler runs it).
    std::function<Routine(Component&, const std::any* arg)> routine;
  };

  template <class T>
  class Builder {
   public:
    explicit Builder(MethodTable& t) : table_(t) {}
    /// A member with no argument.
    void call(std::string name, void (T::*fn)()) {
      table_.methods_[std::move(name)].call = [fn](Component& c, const std::any*) {
        (static_cast<T&>(c).*fn)();
        return true;
      };
    }
    /// A member that takes the message argument (an A, or something convertible from the any).
    template <class A>
    void call(std::string name, void (T::*fn)(A)) {
      table_.methods_[std::move(name)].call = [fn](Component& c, const std::any* arg) {
        using V = std::decay_t<A>;
        if (!arg || !arg->has_value()) {
          (static_cast<T&>(c).*fn)(V{});
          return true;
        }
        if (const V* v = std::any_cast<V>(arg)) {
          (static_cast<T&>(c).*fn)(*v);
          return true;
        }
        if constexpr (std::is_arithmetic_v<V>) {  // numbers convert between kinds, as a float to an int
          if (auto* f = std::any_cast<float>(arg)) return (static_cast<T&>(c).*fn)(static_cast<V>(*f)), true;
          if (auto* d = std::any_cast<double>(arg)) return (static_cast<T&>(c).*fn)(static_cast<V>(*d)), true;
          if (auto* i = std::any_cast<int>(arg)) return (static_cast<T&>(c).*fn)(static_cast<V>(*i)), true;
        }
        return false;
      };
    }
    void routine(std::string name, Routine (T::*fn)());
    template <class A>
    void routine(std::string name, Routine (T::*fn)(A));

   private:
    MethodTable& table_;
  };

  MethodTable() = default;
  explicit MethodTable(std::string className, const MethodTable* base = nullptr)
      : className_(std::move(className)), base_(base) {}

  /// Builds the table of class T; `fill` receives a Builder<T>. `base` chains a parent class's table.
  template <class T, class Fill>
  static MethodTable of(std::string className, Fill fill, const MethodTable* base = nullptr) {
    MethodTable t(std::move(className), base);
    Builder<T> b(t);
    fill(b);
    return t;
  }

  /// The member of this name, or nullptr.
  const Method* find(std::string_view name) const {
    if (auto it = methods_.find(std::string(name)); it != methods_.end()) return &it->second;
    return base_ ? base_->find(name) : nullptr;
  }
  const std::string& className() const { return className_; }

 private:
  std::string className_;
  const MethodTable* base_ = nullptr;
  std::unordered_map<std::string, Method> methods_;
};

}  // namespace engine
