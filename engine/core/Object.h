#pragma once
// Base of scene objects and components, and the weak handle Ref<T> that reads as empty
// once its target has been destroyed.

#include <cstddef>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>

namespace engine {

/// The readable name of a type ("game::Gun" rather than its mangled form).
std::string typeNameOf(const std::type_info& type);
/// Reports the dereference of an empty Ref<type> and stops: a programmer error, in every build.
[[noreturn]] void emptyRefDereferenced(const std::type_info& type);

class Object {
 public:
  Object() : self_(std::make_shared<Object*>(this)) {}
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object() { *self_ = nullptr; }

  /// True once destruction has been carried out (the memory goes at the end of the frame).
  bool destroyed() const { return destroyed_; }

 protected:
  /// Marks the object destroyed: every Ref to it reads as empty from now on.
  void markDestroyed() {
    destroyed_ = true;
    *self_ = nullptr;
  }

 private:
  template <class T>
  friend class Ref;
  std::shared_ptr<Object*> self_;
  bool destroyed_ = false;
};

/// A weak handle to a scene object or component. Empty when never set or when the target
/// has been destroyed, so "if (auto* p = ref.get())" is the whole check.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) {
    if (target) handle_ = static_cast<const Object*>(target)->self_;
  }
  template <class U>
    requires std::is_convertible_v<U*, T*>
  Ref(const Ref<U>& other) : handle_(other.handle_) {}

  /// The target, or nullptr when it is gone.
  T* get() const { return handle_ && *handle_ ? static_cast<T*>(*handle_) : nullptr; }
  /// The target, which must be there: check the handle (or use get()) where it may be gone.
  T* operator->() const { return checked(); }
  T& operator*() const { return *checked(); }
  explicit operator bool() const { return get() != nullptr; }
  /// The target as a U when it is one, else nullptr.
  template <class U>
  U* as() const {
    return dynamic_cast<U*>(static_cast<Object*>(handle_ ? *handle_ : nullptr));
  }
  void reset() { handle_.reset(); }

  friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
  friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }

 private:
  template <class U>
  friend class Ref;
  T* checked() const {
    T* target = get();
    if (!target) emptyRefDereferenced(typeid(T));
    return target;
  }
  std::shared_ptr<Object*> handle_;
};

}  // namespace engine
