/*
 * Keeps a list of cameras with one enabled by index, and moves its own object after a target.
 * Every change to the list or the index after start goes through apply(), which sets the enabled
 * flags again. The chase movement runs in the late update whichever camera is in use.
 */
#include "kits/aircombat/FlightView.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "kits/touch/TouchControls.h"

namespace kits {

void FlightView::onWake() {
  // Its own camera goes to the front, so Index 0 means the chase view even when a scene has
  // already listed others.
  if (auto* own = getComponent<engine::Camera>()) Cameras.insert(Cameras.begin(), engine::Ref<engine::Camera>(own));
}

void FlightView::onStart() { apply(); }

void FlightView::AddCamera(engine::Camera* camera) {
  if (!camera) return;
  Cameras.emplace_back(camera);
  apply();
}

void FlightView::SwitchCamera() {
  if (Cameras.empty()) return;
  Index = (Index + 1) % static_cast<int>(Cameras.size());
  apply();
}

engine::Camera* FlightView::current() const {
  if (Index < 0 || Index >= static_cast<int>(Cameras.size())) return nullptr;
  return Cameras[static_cast<std::size_t>(Index)].get();
}

void FlightView::apply() {
  for (std::size_t i = 0; i < Cameras.size(); ++i)
    if (engine::Camera* c = Cameras[i].get()) c->setEnabled(static_cast<int>(i) == Index);
}

void FlightView::onUpdate() {
  if (TouchControls::current().keyPressed(engine::Key::C)) SwitchCamera();
}

void FlightView::onLateUpdate() {
  if (!Target && !TargetTag.empty()) Target = engine::GameObject::findWithTag(TargetTag);
  engine::GameObject* target = Target.get();
  if (!target) return;
  // Behind the target along its heading, level: the view does not roll with the wings.
  const engine::Transform& t = target->transform();
  engine::vec3 ahead = t.forward();
  engine::vec3 level(ahead.x, 0, ahead.z);
  // A target pointing straight up or down has no level heading to normalize, so +z stands in.
  level = glm::length(level) > 1e-3f ? glm::normalize(level) : engine::vec3(0, 0, 1);
  const engine::vec3 right = glm::cross(engine::vec3(0, 1, 0), level);
  const engine::vec3 want = t.position() + right * Offset.x + engine::vec3(0, Offset.y, 0) + level * Offset.z;
  const float dt = engine::Time::deltaTime();
  engine::Transform& me = transform();
  // The share of the gap closed depends on elapsed time, not on the frame count: Damping 5 and a
  // 0.02 s frame give 1 - e^-0.1, about 0.095. The first frame uses 1 and jumps straight into
  // place.
  const float k = placed_ ? 1 - std::exp(-Damping * dt) : 1;
  placed_ = true;
  me.setPosition(me.position() + (want - me.position()) * k);
  me.lookAt(t.position() + ahead * LookAhead);
}

const engine::MethodTable& FlightView::methods() const {
  static const auto table = engine::MethodTable::of<FlightView>(
      "FlightView", [](auto& t) { t.call("SwitchCamera", &FlightView::SwitchCamera); });
  return table;
}

}  // namespace kits
