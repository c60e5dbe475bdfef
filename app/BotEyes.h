#pragma once
// What the bot sees of a level, as a player's eyes would: the targets the level still asks
// for (the objective's list and, in the archery mode, the faces until their goal is met),
// where on each to aim, whether it stands in front of the view and is not hidden behind
// scenery, and what the crosshair's line meets first. It reads the scene; it writes nothing.

#include <optional>
#include <set>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
}

namespace app::bot {

/// A target as seen from the eye.
struct Sighting {
  engine::Ref<engine::GameObject> target;
  /// Where to aim: the bull's-eye of an archery face, else the middle of the target's largest collider.
  engine::vec3 point{0.0f};
  /// Roughly half the target's narrowest width around that point (metres).
  float radius = 0;
  float distance = 0;
  bool archery = false;
  /// Nothing hides `point` from the eye.
  bool visible = false;
};

/// The targets still to hit: the current objective's objects that can still be hit, and the
/// archery faces while the level's archery goal is open. Never the bystander.
std::vector<engine::GameObject*> targetsLeft();

/// Where to aim on `target` from `eye`: its middle, or a part of it in clear view when the
/// middle is hidden; nothing when no part of it can be hit any more.
std::optional<Sighting> sight(engine::GameObject& target, engine::vec3 eye);

/// The thing the bullet's ray from `eye` towards `point` meets first belongs to `target`.
bool inClearView(const engine::GameObject& target, engine::vec3 eye, engine::vec3 point);

/// Nothing but `target` (or nothing at all) lies on the first `distance` metres of the line
/// from `eye` along `direction`: a shot along it is not stopped short by scenery.
bool lineOfFireClear(const engine::GameObject& target, engine::vec3 eye, engine::vec3 direction, float distance);

/// Whether `go` is the bystander or a part of her.
bool isBystander(const engine::GameObject& go);

/// The bystander comes within `margin` metres of the first `length` metres of the line from
/// `eye` along `direction`. A bullet resolves every hit of the stretch it flew in one step,
/// behind its target too, so the check reaches past the target; the margin is for her walk.
bool bystanderInLine(engine::vec3 eye, engine::vec3 direction, float length, float margin = 0.25f);

/// The next target to shoot: the nearest of `candidates` that is within `maxAngle` degrees of
/// `forward`, in clear view and not in `skip`; nothing when none is.
std::optional<Sighting> chooseTarget(const std::vector<engine::GameObject*>& candidates, engine::vec3 eye,
                                     engine::vec3 forward, float maxAngle,
                                     const std::set<const engine::GameObject*>& skip = {});

}  // namespace app::bot
