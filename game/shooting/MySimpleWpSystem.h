#pragma once
// A vehicle driver: follows the children of waypointsParentObj in order, driving forward
// along its own axis and turning towards the waypoint ahead, spins its four tyres, and at the
// end of the route stops, loops, or vanishes for 1 s and starts again from the first
// waypoint, as its flags say (it loops when none is set). Runs in physics steps.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/physics/Physics.h"

enum class tiresRotationAxes { rotationAtX = 0, rotationAtY = 1, rotationAtZ = 2 };

class MySimpleWpSystem : public engine::Component {
 public:
  tiresRotationAxes tiresRotation = tiresRotationAxes::rotationAtX;
  engine::RaycastHit hitDown;
  /// Its children, in order, are the route.
  engine::Ref<engine::GameObject> waypointsParentObj;
  std::vector<engine::Ref<engine::GameObject>> waypoints;
  engine::Ref<engine::GameObject> tyre1, tyre2, tyre3, tyre4;
  /// Degrees per physics step.
  float tyreRotationSpeed = 10;
  /// Units per second.
  float speed = 2;
  float turnSpeed = 1;
  std::string instruction01 = "better if you set accuracy as 2";
  /// Distance at which a waypoint counts as reached.
  float accuracy = 2;
  float setHightOfWayPointsFromGround = 0.3f;
  int count = 0;
  float distanceBetweenObjects = 0;
  int currentWayPoint = 0;
  int totalChildOFWaypoints = 0;
  bool setWpAcordingToRoad = false;
  bool hasTires = false;
  bool isMoving = false;
  bool _setHightOfAllWayPointsFromGround = false;
  bool autoSetTurnSpeed = false;
  bool resetToInitialPosition = false;
  bool stopAtDestinPoint = false;
  bool loopedWaypoints = false;

  /// Builds the route from the children of waypointsParentObj.
  void AssignWayPoints();
  /// Raises waypoint `index` by setHightOfWayPointsFromGround.
  void SetMaxHightOfAllWaPoints(int index);
  void VehicleMove();
  void RotateTyres();
  /// Lowers each waypoint that has no ground within reach below it, for 3 s.
  void SetDistanceBtwn_WPAndRoads();
  /// Shows the vehicle again at the first waypoint, to drive the route once more.
  void ResetInitialPosition();
  /// Ends the waypoint adjustment.
  void StopProcess();

  void onStart() override;
  void onPhysicsStep() override;
  const engine::MethodTable& methods() const override;
  std::string typeName() const override { return "MySimpleWpSystem"; }
  void describe(nlohmann::json& out) const override;
};
