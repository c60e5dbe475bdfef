/*
 * Makes game objects from templates. Each copy goes through build, which creates the root, applies
 * tag, pose and active state, and runs the template's builder on it between beginBuild and
 * endBuild. The free instantiate functions accept a null template: they log a warning and return
 * nullptr.
 */
#include "engine/core/Template.h"

#include <optional>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

struct WorldPose {
  vec3 position;
  quat rotation;
};

GameObject* build(const Template& t, const Template::Builder& builder, Transform* parent, vec3 localPos,
                  quat localRot, vec3 scale, std::optional<WorldPose> world, bool active) {
  Engine& e = Engine::current();
  // Components of the copy wake once the whole tree exists and has been placed.
  e.beginBuild();
  GameObject* root = GameObject::create(t.name(), parent);
  if (!t.tag().empty()) root->setTag(t.tag());
  Transform& tr = root->transform();
  tr.setLocalPosition(localPos);
  tr.setLocalRotation(localRot);
  tr.setLocalScale(scale);
  // Done before the builder runs, so the builder already sees an inactive root.
  if (!active) root->setActive(false);
  try {
    if (builder) builder(*root);
  } catch (const std::exception& ex) {
    logError("Template \"" + t.name() + "\": building a copy failed: " + ex.what());
  } catch (...) {
    // Whatever was thrown, the build ends, or every later wake would stay deferred.
    logError("Template \"" + t.name() + "\": building a copy failed");
  }
  // The builder has the root in hand and may have moved it, so a requested world pose is set again
  // after it.
  if (world) {
    tr.setPosition(world->position);
    tr.setRotation(world->rotation);
  }
  e.endBuild();
  // A builder that threw still yields a root, holding whatever was built before the failure.
  return root;
}

}  // namespace

// The template's own position and rotation serve as the local pose, so under a parent they are
// relative to it.
GameObject* Template::copy(Transform* parent) const {
  return build(*this, build_, parent, position_, rotation_, scale_, std::nullopt, active_);
}

GameObject* Template::instantiate() const { return copy(nullptr); }
GameObject* Template::instantiate(Transform* parent) const { return copy(parent); }

GameObject* Template::instantiate(vec3 position, quat rotation) const {
  return build(*this, build_, nullptr, position, rotation, scale_, WorldPose{position, rotation}, active_);
}

// Ignores the template's stored position and rotation but keeps its scale and active state.
GameObject* Template::instantiateAtOrigin() const {
  return build(*this, build_, nullptr, vec3(0), quat(1, 0, 0, 0), scale_, std::nullopt, active_);
}

GameObject* instantiate(const TemplateRef& t) {
  if (!t) {
    logWarning("Instantiate: the template is missing");
    return nullptr;
  }
  return t->instantiate();
}

GameObject* instantiate(const TemplateRef& t, Transform* parent) {
  if (!t) {
    logWarning("Instantiate: the template is missing");
    return nullptr;
  }
  return t->instantiate(parent);
}

GameObject* instantiate(const TemplateRef& t, vec3 position, quat rotation) {
  if (!t) {
    logWarning("Instantiate: the template is missing");
    return nullptr;
  }
  return t->instantiate(position, rotation);
}

}  // namespace engine
