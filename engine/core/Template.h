#pragma once
// Templates (prefabs): a stored object tree, built by a function, that is copied into the
// scene. A template has its own active flag (copies start in that state) and its own pose.

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Math.h"

namespace engine {

class GameObject;
class Transform;

class Template {
 public:
  using Builder = std::function<void(GameObject& root)>;

  Template(std::string name, Builder build) : name_(std::move(name)), build_(std::move(build)) {}
  /// A shared template, as scene fields hold them.
  static std::shared_ptr<Template> make(std::string name, Builder build) {
    return std::make_shared<Template>(std::move(name), std::move(build));
  }

  const std::string& name() const { return name_; }
  bool active() const { return active_; }
  /// Copies made from now on start active or inactive.
  void setActive(bool on) { active_ = on; }
  /// The template's own pose, taken by copies made with instantiate().
  void setPose(vec3 position, quat rotation = quat(1, 0, 0, 0), vec3 scale = vec3(1)) {
    position_ = position;
    rotation_ = rotation;
    scale_ = scale;
  }
  vec3 position() const { return position_; }
  quat rotation() const { return rotation_; }
  /// The tag of the copies' root (empty: untagged), readable without making a copy.
  const std::string& tag() const { return tag_; }
  void setTag(std::string tag) { tag_ = std::move(tag); }

  /// A copy at the template's own pose, at the scene root.
  GameObject* instantiate() const;
  /// A copy under `parent`, with the template's pose as its local pose.
  GameObject* instantiate(Transform* parent) const;
  /// A copy at a world pose, at the scene root.
  GameObject* instantiate(vec3 position, quat rotation) const;
  /// A copy at the world origin with no rotation.
  GameObject* instantiateAtOrigin() const;

 private:
  GameObject* copy(Transform* parent) const;

  std::string name_;
  Builder build_;
  bool active_ = true;
  std::string tag_;
  vec3 position_{0};
  quat rotation_{1, 0, 0, 0};
  vec3 scale_{1};
};

using TemplateRef = std::shared_ptr<Template>;

/// Copies of any template (or nullptr, which logs and returns nullptr).
GameObject* instantiate(const TemplateRef& t);
GameObject* instantiate(const TemplateRef& t, Transform* parent);
GameObject* instantiate(const TemplateRef& t, vec3 position, quat rotation);

}  // namespace engine
