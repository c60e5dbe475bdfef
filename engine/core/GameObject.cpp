/*
 * Keeps an object's cached active state, its place among the scene's roots and its components in
 * step, and handles by-name messages and look-ups. A change of the object's own flag or of its
 * parent ends in refreshActive, which compares the new state with the cached one, has the engine
 * activate or deactivate the components, then recurses into the children. Messages go through
 * deliver one object at a time; the three senders differ in which objects they visit. The static
 * look-ups walk the loaded scenes and test the same cached flag.
 */
#include "engine/core/GameObject.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

GameObject::GameObject(Scene& scene, std::string name)
    : scene_(&scene), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

GameObject* GameObject::create(std::string name, Transform* parent) {
  Scene& scene = parent ? parent->gameObject().scene() : Engine::current().scenes().target();
  return scene.createObject(std::move(name), parent);
}

void GameObject::setLayer(int layer) {
  if (layer < 0 || layer > 31) {
    logWarning("GameObject \"" + name_ + "\": layer " + std::to_string(layer) + " is outside 0..31, kept " +
        std::to_string(layer_));
    return;
  }
  layer_ = layer;
}

void GameObject::setActive(bool active) {
  if (active == activeSelf_ || destroyed()) return;
  activeSelf_ = active;
  const Transform* p = transform_.parent();
  // A root counts as having an active parent. Under an inactive parent the result stays false, so
  // the new flag is stored but no callback runs.
  refreshActive(p ? p->gameObject().activeInHierarchy_ : true);
}

void GameObject::refreshActive(bool parentActive) {
  const bool now = parentActive && activeSelf_;
  // Children depend on this object only through activeInHierarchy_, so an unchanged value ends the
  // walk for the whole subtree.
  if (now == activeInHierarchy_) return;
  // Stored before the callbacks run, so that a nested setActive compares against the new state.
  activeInHierarchy_ = now;
  Engine& e = Engine::current();
  // Callbacks may add components or change the tree: walk by index and over a copy.
  for (std::size_t i = 0; i < components_.size(); ++i) {
    Component& c = *components_[i];
    if (c.destroyed()) continue;
    if (now)
      e.activate(c);
    else
      e.deactivate(c);
    if (activeInHierarchy_ != now) return;  // a callback flipped us back; that call finished the job
  }
  const std::vector<Transform*> children = transform_.children();
  for (Transform* child : children) child->gameObject().refreshActive(activeInHierarchy_);
}

void GameObject::hierarchyChanged() {
  auto& roots = scene_->rootOrder_;
  // Removing first prevents a duplicate entry; an object that stays a root moves to the end of the
  // order.
  roots.erase(std::remove(roots.begin(), roots.end(), this), roots.end());
  const Transform* p = transform_.parent();
  if (!p)
    roots.push_back(this);
  else if (&p->gameObject().scene() != scene_)
    p->gameObject().scene().adopt(*this);  // leaves with its parent's scene, not with its own
  // Runs last, so callbacks find the root list already updated.
  refreshActive(p ? p->gameObject().activeInHierarchy_ : true);
}

std::size_t GameObject::rootIndex() const {
  const auto& roots = scene_->rootOrder_;
  // For an object that is not a root, std::find gives end() and the result equals roots.size().
  return static_cast<std::size_t>(std::find(roots.begin(), roots.end(), this) - roots.begin());
}

void GameObject::setRootIndex(std::size_t index) {
  auto& roots = scene_->rootOrder_;
  roots.erase(std::remove(roots.begin(), roots.end(), this), roots.end());
  // The index counts positions after the removal. With roots A, B, C, moving A to 5 leaves B, C,
  // clamps 5 to 2 and puts A last.
  roots.insert(roots.begin() + static_cast<std::ptrdiff_t>(std::min(index, roots.size())), this);
}

void GameObject::attach(std::unique_ptr<Component> c) {
  Component& ref = *c;
  // The owner must be set before the engine sees the component, because Component::getComponent
  // reads owner_.
  ref.owner_ = this;
  components_.push_back(std::move(c));
  Engine& e = Engine::current();
  e.registerComponent(ref);
  if (activeInHierarchy_) e.activate(ref);
}

bool GameObject::deliver(std::string_view method, const std::any& arg) {
  if (!activeInHierarchy_ || destroyed()) return false;
  bool received = false;
  for (std::size_t i = 0; i < components_.size(); ++i) {
    // The reference is to the heap object, so it survives a reallocation of components_ when a
    // handler adds a component; the loop then reaches the new one too.
    Component& c = *components_[i];
    if (c.destroyed()) continue;
    const MethodTable::Method* m = c.methods().find(method);
    if (!m || !m->call) continue;
    // A null pointer stands for no argument. A false return does not count as received, so a
    // RequireReceiver sender can log its own warning as well.
    if (m->call(c, arg.has_value() ? &arg : nullptr))
      received = true;
    else
      logWarning("Message \"" + std::string(method) + "\" to " + c.typeName() + " on \"" + name_ +
          "\": the argument has the wrong type");
  }
  return received;
}

bool GameObject::sendMessage(std::string_view method, const std::any& arg, SendOptions options) {
  const bool received = deliver(method, arg);
  if (!received && options == SendOptions::RequireReceiver)
    logWarning("Message \"" + std::string(method) + "\" to \"" + name_ + "\" has no receiver");
  return received;
}

bool GameObject::sendMessageUpwards(std::string_view method, const std::any& arg, SendOptions options) {
  bool received = false;
  // The |= does not short-circuit: parents still get the message after a receiver was found.
  for (Transform* t = &transform_; t; t = t->parent()) received |= t->gameObject().deliver(method, arg);
  if (!received && options == SendOptions::RequireReceiver)
    logWarning("Message \"" + std::string(method) + "\" to \"" + name_ + "\" and its parents has no receiver");
  return received;
}

bool GameObject::broadcastMessage(std::string_view method, const std::any& arg, SendOptions options) {
  bool received = deliver(method, arg);
  const std::vector<Transform*> children = transform_.children();
  // Children are told not to require a receiver, so the outermost call logs at most one such
  // warning for the whole subtree.
  for (Transform* c : children)
    received |= c->gameObject().broadcastMessage(method, arg, SendOptions::DontRequireReceiver);
  if (!received && options == SendOptions::RequireReceiver)
    logWarning("Message \"" + std::string(method) + "\" to \"" + name_ + "\" and its children has no receiver");
  return received;
}

GameObject* GameObject::find(std::string_view name) {
  const auto slash = name.find('/');
  for (Scene* s : Engine::current().scenes().loaded()) {
    if (slash == std::string_view::npos) {
      for (const auto& go : s->objects())
        if (go->activeInHierarchy_ && !go->destroyed() && go->name_ == name) return go.get();
      continue;
    }
    for (GameObject* root : s->roots()) {
      if (root->name_ != name.substr(0, slash)) continue;
      // For "a/b/c" the root must be named "a" and the transform search gets "b/c".
      Transform* t = root->transform_.find(name.substr(slash + 1));
      if (t && t->gameObject().activeInHierarchy_) return &t->gameObject();
    }
  }
  return nullptr;
}

GameObject* GameObject::findWithTag(std::string_view tag) {
  for (Scene* s : Engine::current().scenes().loaded())
    for (const auto& go : s->objects())
      if (go->activeInHierarchy_ && !go->destroyed() && go->tag_ == tag) return go.get();
  return nullptr;
}

std::vector<GameObject*> GameObject::findGameObjectsWithTag(std::string_view tag) {
  std::vector<GameObject*> out;
  for (Scene* s : Engine::current().scenes().loaded())
    for (const auto& go : s->objects())
      if (go->activeInHierarchy_ && !go->destroyed() && go->tag_ == tag) out.push_back(go.get());
  return out;
}

}  // namespace engine
