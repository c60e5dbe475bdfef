/*
 * Slides its object back and forth by a countdown: onUpdate moves it, lets restartOrTurn pick the
 * direction from timeCounter, then runs the timer down for the next frame.
 */
#include "game/shooting/RightLeftAnim.h"

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"

const engine::MethodTable& RightLeftAnim::methods() const {
  static const auto table = engine::MethodTable::of<RightLeftAnim>(
      "RightLeftAnim", [](auto& t) { t.call("ChangeMove", &RightLeftAnim::ChangeMove); });
  return table;
}

void RightLeftAnim::onStart() { timeCounter = static_cast<int>(RightOrLeftMoveTime); }

bool RightLeftAnim::restartOrTurn() {
  if (timeCounter > 0) return false;
  // Truncation makes -5 match timers from -5 to just above -6, a window one second wide.
  if (timeCounter == -5) {
    move = 0;
    RightOrLeftMoveTime = 5;
    return true;
  }
  move = 1;
  return false;
}

void RightLeftAnim::ChangeMove() { restartOrTurn(); }

void RightLeftAnim::onUpdate() {
  const float step = speed * engine::Time::deltaTime();
  // The move reads the timer of the frame before; the timer runs down after it.
  bool restarted = false;
  if (move == 0) {
    transform().translate(engine::vec3(step, 0, 0));
    restarted = restartOrTurn();
  }
  // On the turning frame move has just become 1, so this left step cancels the right step already
  // taken.
  if (!restarted && move == 1) {
    transform().translate(engine::vec3(-step, 0, 0));
    restartOrTurn();
  } else if (move == 2) {
    transform().translate(engine::vec3(0, 0, step));
  }
  RightOrLeftMoveTime -= engine::Time::deltaTime();
  timeCounter = static_cast<int>(RightOrLeftMoveTime);
}

void RightLeftAnim::describe(nlohmann::json& out) const {
  out["move"] = move;
  out["speed"] = speed;
  out["RightOrLeftMoveTime"] = RightOrLeftMoveTime;
}
