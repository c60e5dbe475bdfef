#pragma once
// A scene object: name, tag, layer, active flag, transform and components. Objects are
// owned by their scene; hold them through Ref<GameObject>.

#include <any>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace engine {

class Component;
class Scene;
class Engine;

enum class SendOptions { RequireReceiver, DontRequireReceiver };

class GameObject final : public Object {
 public:
  ~GameObject() override;

  /// Creates an active object in the scene being built, or else in the active scene.
  static GameObject* create(std::string name = "GameObject", Transform* parent = nullptr);

  const std::string& name() const { return name_; }
  void setName(std::string n) { name_ = std::move(n); }
  const std::string& tag() const { return tag_; }
  void setTag(std::string t) { tag_ = std::move(t); }
  bool compareTag(std::string_view t) const { return tag_ == t; }
  /// Layer 0..31 (used by ray-cast masks and cameras).
  int layer() const { return layer_; }
  void setLayer(int layer);

  bool activeSelf() const { return activeSelf_; }
  /// Active itself and all its parents.
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void setActive(bool active);

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  Scene& scene() const { return *scene_; }

  // [SECTION] Components
  /// Adds a component. Outside a scene or template build it wakes at once when the object is active.
  template <class T, class... Args>
  T* addComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    attach(std::move(c));
    return raw;
  }
  /// The first component of type T (or derived from it), or nullptr.
  template <class T>
  T* getComponent() const {
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed()) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> getComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed()) out.push_back(t);
    return out;
  }
  /// The first T on this object or its descendants (depth first); inactive ones only when asked.
  template <class T>
  T* getComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> getComponentsInChildren(bool includeInactive = false) const;
  /// The first T on this object or its parents.
  template <class T>
  T* getComponentInParent() const;
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // [SECTION] Messages by name
  /// Runs the member `method` on every component of this object that declares it. Returns
  /// whether some component received it; with RequireReceiver, no receiver is logged.
  bool sendMessage(std::string_view method, const std::any& arg = {},
                   SendOptions options = SendOptions::RequireReceiver);
  /// As sendMessage, on this object and then each of its parents.
  bool sendMessageUpwards(std::string_view method, const std::any& arg = {},
                          SendOptions options = SendOptions::RequireReceiver);
  /// As sendMessage, on this object and all its descendants.
  bool broadcastMessage(std::string_view method, const std::any& arg = {},
                        SendOptions options = SendOptions::RequireReceiver);

  // [SECTION] Look-ups over every loaded scene (active objects only)
  /// The first active object with this name ("a/b" is a path from a root), or nullptr.
  static GameObject* find(std::string_view name);
  static GameObject* findWithTag(std::string_view tag);
  static std::vector<GameObject*> findGameObjectsWithTag(std::string_view tag);

 private:
  friend class Scene;
  friend class SceneManager;
  friend class Engine;
  friend class Transform;
  GameObject(Scene& scene, std::string name);

  void attach(std::unique_ptr<Component> c);
  void hierarchyChanged();  // parent or active flag changed: recompute and run enable/disable
  void refreshActive(bool parentActive);
  std::size_t rootIndex() const;
  void setRootIndex(std::size_t index);
  bool deliver(std::string_view method, const std::any& arg);

  Scene* scene_;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
};

template <class T>
T* Component::getComponent() const {
  return owner_->getComponent<T>();
}

template <class T>
T* GameObject::getComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return nullptr;
  if (T* t = getComponent<T>()) return t;
  for (Transform* c : transform_.children())
    if (T* t = c->gameObject().getComponentInChildren<T>(includeInactive)) return t;
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::getComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  if (!includeInactive && !activeInHierarchy_) return out;
  for (T* t : getComponents<T>()) out.push_back(t);
  for (Transform* c : transform_.children())
    for (T* t : c->gameObject().getComponentsInChildren<T>(includeInactive)) out.push_back(t);
  return out;
}

template <class T>
T* GameObject::getComponentInParent() const {
  for (const Transform* t = &transform_; t; t = t->parent())
    if (T* c = t->gameObject().getComponent<T>()) return c;
  return nullptr;
}

/// Shows or hides the object behind a handle; an empty handle (a missing scene reference) does nothing.
inline void setActive(const Ref<GameObject>& object, bool active) {
  if (GameObject* go = object.get()) go->setActive(active);
}

}  // namespace engine
