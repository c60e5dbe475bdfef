/*
 * Drives an object along a list of waypoints built at start. Each physics step moves it forward,
 * turns it towards the current waypoint and checks for arrival; tyre spin and waypoint lowering
 * run beside that under their own flags. currentWayPoint indexes the list and count holds its
 * length, so both are reset whenever the list is rebuilt. The return to the start and the end of
 * the waypoint adjustment are delayed calls made by name.
 */
#include "game/shooting/MySimpleWpSystem.h"

#include <glm/geometric.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

void MySimpleWpSystem::onStart() {
  engine::GameObject* parent = waypointsParentObj.get();
  totalChildOFWaypoints = parent ? static_cast<int>(parent->transform().childCount()) : 0;
  AssignWayPoints();
  isMoving = true;
  // The default speed of 2 gives a turnSpeed of 0.4.
  if (autoSetTurnSpeed) turnSpeed = speed / 5;
  if (!stopAtDestinPoint && !resetToInitialPosition && !loopedWaypoints) loopedWaypoints = true;
  if (count == 0) {
    engine::log("MySimpleWpSystem " + name() + ": no waypoints; it stands still");
    isMoving = false;
  } else if (count == 1) {
    engine::log("MySimpleWpSystem " + name() + ": a route of one waypoint; it drives there and stays");
  }
}

// Rebuilds the route from scratch and restarts at the first waypoint. With the height flag set,
// each call moves the waypoint objects themselves, so a second call raises them once more.
void MySimpleWpSystem::AssignWayPoints() {
  waypoints.clear();
  if (engine::GameObject* parent = waypointsParentObj.get())
    for (engine::Transform* child : parent->transform().children()) waypoints.emplace_back(&child->gameObject());
  if (_setHightOfAllWayPointsFromGround)
    for (int i = 0; i < static_cast<int>(waypoints.size()); ++i) SetMaxHightOfAllWaPoints(i);
  count = static_cast<int>(waypoints.size());
  currentWayPoint = 0;
}

void MySimpleWpSystem::SetMaxHightOfAllWaPoints(int index) {
  if (index < 0 || index >= static_cast<int>(waypoints.size())) return;
  if (engine::GameObject* wp = waypoints[static_cast<std::size_t>(index)].get())
    wp->transform().setPosition(wp->transform().position() + engine::vec3(0, setHightOfWayPointsFromGround, 0));
}

void MySimpleWpSystem::onPhysicsStep() {
  if (isMoving) VehicleMove();
  if (hasTires) RotateTyres();
  if (setWpAcordingToRoad) SetDistanceBtwn_WPAndRoads();
}

void MySimpleWpSystem::VehicleMove() {
  // Also covers an empty route, where count is 0 and no index is valid.
  if (currentWayPoint < 0 || currentWayPoint >= count) return;
  engine::GameObject* wp = waypoints[static_cast<std::size_t>(currentWayPoint)].get();
  if (!wp) return;
  const float dt = engine::Time::deltaTime();
  engine::Transform& t = transform();
  // A route of one waypoint has nowhere further to go: it stops there.
  if (count == 1 && glm::distance(t.position(), wp->transform().position()) < accuracy) {
    isMoving = false;
    return;
  }
  // The step goes along the present heading, and only then does the vehicle turn, so it drives in
  // curves; a lower turnSpeed makes them wider.
  t.setPosition(t.position() + t.forward() * speed * dt);
  const engine::vec3 target = wp->transform().position();
  distanceBetweenObjects = glm::distance(t.position(), target);
  // The length test keeps a zero direction out of lookRotation. The turn covers a share of the
  // remaining angle: with turnSpeed 1 and a step of 0.02 s, that is 2 percent per step.
  if (glm::length(target - t.position()) > 1e-4f)
    t.setRotation(engine::slerpClamped(t.rotation(), engine::lookRotation(target - t.position()), dt * turnSpeed));
  if (distanceBetweenObjects >= accuracy) return;
  // On a route of three, reaching index 2 makes it 3, which falls through to the end-of-route
  // choice below. There stopping wins over looping, and looping over the reset.
  if (++currentWayPoint < count) return;
  if (stopAtDestinPoint) {
    isMoving = false;
    // hasTires gates RotateTyres, so clearing it stops the tyres along with the vehicle.
    hasTires = false;
  } else if (loopedWaypoints) {
    if (resetToInitialPosition) {
      resetToInitialPosition = false;
      stopAtDestinPoint = false;
    }
  } else if (resetToInitialPosition) {
    gameObject().setActive(false);
    invoke("ResetInitialPosition", 1);
    // ResetInitialPosition sets this flag again, so the next end of the route takes the same
    // branch.
    resetToInitialPosition = false;
  }
  // Every outcome at the end of the route points back to the first waypoint, so a restarted
  // vehicle needs no further index reset.
  currentWayPoint = 0;
}

// Puts the vehicle exactly on the first waypoint, facing as that waypoint does. With the default
// speed and accuracy, the next physics step then counts it as reached and heads for the second.
void MySimpleWpSystem::ResetInitialPosition() {
  gameObject().setActive(true);
  resetToInitialPosition = true;
  if (!waypoints.empty())
    if (engine::GameObject* first = waypoints.front().get()) {
      transform().setPosition(first->transform().position());
      transform().setRotation(first->transform().rotation());
    }
}

void MySimpleWpSystem::RotateTyres() {
  const engine::vec3 axis = tiresRotation == tiresRotationAxes::rotationAtX   ? engine::vec3(1, 0, 0)
                            : tiresRotation == tiresRotationAxes::rotationAtY ? engine::vec3(0, 1, 0)
                                                                              : engine::vec3(0, 0, 1);
  for (const engine::Ref<engine::GameObject>* tyre : {&tyre1, &tyre2, &tyre3, &tyre4})
    if (engine::GameObject* g = tyre->get()) g->transform().rotate(axis, tyreRotationSpeed);
}

void MySimpleWpSystem::SetDistanceBtwn_WPAndRoads() {
  for (const engine::Ref<engine::GameObject>& ref : waypoints) {
    engine::GameObject* wp = ref.get();
    if (!wp) continue;
    engine::Transform& t = wp->transform();
    // The ray goes down the waypoint's own axis, and a hit within reach leaves it in place. With a
    // reach of 0.3, a waypoint 0.55 above flat ground sinks by 0.1 per step to 0.45, 0.35 and
    // 0.25, then stays.
    if (engine::Physics::raycast(t.position(), -t.up(), hitDown, setHightOfWayPointsFromGround)) continue;
    t.setPosition(t.position() - engine::vec3(0, 0.1f, 0));
    invoke("StopProcess", 3);
  }
}

void MySimpleWpSystem::StopProcess() { setWpAcordingToRoad = false; }

const engine::MethodTable& MySimpleWpSystem::methods() const {
  static const auto table = engine::MethodTable::of<MySimpleWpSystem>("MySimpleWpSystem", [](auto& t) {
    // These names must match the strings given to invoke above.
    t.call("ResetInitialPosition", &MySimpleWpSystem::ResetInitialPosition);
    t.call("StopProcess", &MySimpleWpSystem::StopProcess);
  });
  return table;
}

void MySimpleWpSystem::describe(nlohmann::json& out) const {
  out["currentWayPoint"] = currentWayPoint;
  out["count"] = count;
  out["isMoving"] = isMoving;
}
