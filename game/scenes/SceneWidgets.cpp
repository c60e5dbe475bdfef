/*
 * Builds the basic pieces of a scene, each as a new game object under the parent it is given: flat
 * UI elements on one side, coloured 3D shapes and a light on the other. The UI builders start from
 * uiObject and the mesh builders from shape, then add their own components or settings. A mesh
 * shape gets no collider when it is made; passing it through solid afterwards adds one.
 */
#include "game/scenes/SceneWidgets.h"

#include "engine/physics/MeshCollider.h"
#include "engine/render/Light.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiRect.h"

namespace widgets {
namespace {

// Maps a null parent to a null transform instead of dereferencing it, so the builders can be
// called without a parent.
engine::Transform* parentOf(engine::GameObject* parent) { return parent ? &parent->transform() : nullptr; }

// Adds the UiRect at once, which is why group, image and text can use getComponent on the result
// without checking for null.
engine::GameObject* uiObject(engine::GameObject* parent, const std::string& name) {
  engine::GameObject* go = engine::GameObject::create(name, parentOf(parent));
  go->addComponent<engine::UiRect>();
  return go;
}

// Common base of the mesh shapes. It sets only the local position, leaving rotation to box and
// scale to sphere, and the given name serves both the object and its material.
engine::GameObject* shape(engine::GameObject* parent, const std::string& name, engine::MeshRef mesh, engine::vec3 pos,
                          engine::Color color) {
  engine::GameObject* go = engine::GameObject::create(name, parentOf(parent));
  go->transform().setLocalPosition(pos);
  go->addComponent<engine::MeshRenderer>(std::move(mesh), engine::Material::makeLit(color, name));
  return go;
}

}  // namespace

// Takes no parent, unlike the other builders. Canvases made here share one reference resolution
// and match value, so their layouts are set up alike and differ by sortOrder.
engine::GameObject* canvas(const std::string& name, int sortOrder) {
  engine::GameObject* go = engine::GameObject::create(name);
  auto* c = go->addComponent<engine::Canvas>();
  c->sortOrder = sortOrder;
  c->referenceResolution = engine::vec2(1280, 720);
  c->matchWidthOrHeight = 0.5f;
  return go;
}

engine::GameObject* group(engine::GameObject* parent, const std::string& name) {
  engine::GameObject* go = uiObject(parent, name);
  go->getComponent<engine::UiRect>()->stretchToParent();
  return go;
}

engine::Image* image(engine::GameObject* parent, const std::string& name, engine::vec2 anchor, engine::vec2 size,
                     engine::vec2 pos, engine::Color color) {
  engine::GameObject* go = uiObject(parent, name);
  go->getComponent<engine::UiRect>()->place(anchor, size, pos);
  auto* img = go->addComponent<engine::Image>();
  img->color = color;
  return img;
}

// Goes through group, so it is stretched to its parent and needs no anchor, size or position.
engine::Image* fullImage(engine::GameObject* parent, const std::string& name, engine::Color color) {
  engine::GameObject* go = group(parent, name);
  auto* img = go->addComponent<engine::Image>();
  img->color = color;
  return img;
}

engine::Text* text(engine::GameObject* parent, const std::string& name, const std::string& content, engine::vec2 anchor,
                   engine::vec2 size, engine::vec2 pos, int fontSize, engine::TextAnchor align, engine::Color color) {
  engine::GameObject* go = uiObject(parent, name);
  go->getComponent<engine::UiRect>()->place(anchor, size, pos);
  auto* t = go->addComponent<engine::Text>();
  t->text = content;
  t->fontSize = fontSize;
  t->alignment = align;
  t->color = color;
  t->raycastTarget = false;  // labels never swallow presses meant for what lies below
  return t;
}

// Background image and button sit on the same object, and the label is a child of it. The returned
// Button therefore leads to the whole widget through its gameObject().
engine::Button* button(engine::GameObject* parent, const std::string& name, const std::string& label,
                       engine::vec2 anchor, engine::vec2 size, engine::vec2 pos, std::function<void()> onClick,
                       engine::Color color) {
  engine::Image* bg = image(parent, name, anchor, size, pos, color);
  auto* b = bg->gameObject().addComponent<engine::Button>();
  // The label takes the button's full size, centred with no offset. Its font is 45 % of the height
  // with the fraction dropped: a button 50 high gets size 22, from 22.5.
  text(&bg->gameObject(), "Label", label, engine::vec2(0.5f), size, engine::vec2(0.0f),
       static_cast<int>(size.y * 0.45f));
  // An empty function is left out, since calling an empty std::function throws.
  if (onClick) b->onClick.add(std::move(onClick));
  return b;
}

// The size goes into the mesh itself and not into the transform's scale, so objects parented to
// the box are not stretched by it.
engine::GameObject* box(engine::GameObject* parent, const std::string& name, engine::vec3 size, engine::vec3 pos,
                        engine::Color color, engine::vec3 euler) {
  engine::GameObject* go = shape(parent, name, engine::Mesh::box(size), pos, color);
  go->transform().setLocalEulerAngles(euler);
  return go;
}

engine::GameObject* cylinder(engine::GameObject* parent, const std::string& name, float radius, float height,
                             engine::vec3 pos, engine::Color color) {
  return shape(parent, name, engine::Mesh::cylinder(radius, height, 16), pos, color);
}

engine::GameObject* cone(engine::GameObject* parent, const std::string& name, float radius, float height,
                         engine::vec3 pos, engine::Color color) {
  return shape(parent, name, engine::Mesh::cone(radius, height, 16), pos, color);
}

engine::GameObject* sphere(engine::GameObject* parent, const std::string& name, float radius, engine::vec3 pos,
                           engine::Color color, engine::vec3 scale) {
  engine::GameObject* go = shape(parent, name, engine::Mesh::sphere(radius, 16, 10), pos, color);
  // Here the scale is on the transform, so children inherit it. A radius of 2 with scale (1, 0.5,
  // 1) gives an ellipsoid 4 wide and 2 high.
  go->transform().setLocalScale(scale);
  return go;
}

engine::GameObject* ground(engine::GameObject* parent, const std::string& name, float width, float depth,
                           engine::vec3 pos, engine::Color color) {
  return shape(parent, name, engine::Mesh::plane(width, depth, 8), pos, color);
}

// Hands back the pointer it was given in every case, so it can be wrapped around a builder call
// such as box. Null, an object that already has a collider, and one without a mesh come back
// unchanged; calling it twice therefore adds one collider only.
engine::GameObject* solid(engine::GameObject* shape) {
  if (!shape || shape->getComponent<engine::Collider>()) return shape;
  auto* r = shape->getComponent<engine::MeshRenderer>();
  if (!r || !r->mesh) return shape;
  const engine::Mesh& mesh = r->mesh->data();
  // A separate int copy is made so that it can be moved into the collider while the mesh keeps its
  // own indices. The positions are passed as the mesh stores them, without the object's position,
  // rotation or scale.
  std::vector<int> indices(mesh.indices.begin(), mesh.indices.end());
  shape->addComponent<engine::MeshCollider>()->setTriangles(mesh.positions, std::move(indices));
  return shape;
}

// The light is aimed by its rotation alone. Its position and kind are left as the engine creates
// them.
engine::GameObject* sun(engine::GameObject* parent, engine::vec3 euler, engine::Color color, float intensity) {
  engine::GameObject* go = engine::GameObject::create("Sun", parentOf(parent));
  go->transform().setLocalEulerAngles(euler);
  auto* l = go->addComponent<engine::Light>();
  l->color = color;
  l->intensity = intensity;
  return go;
}

}  // namespace widgets
