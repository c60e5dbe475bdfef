#pragma once
// The objectives of the level being played: the objective list of every level index, the
// count of targets still to hit (Enemies), the hit reports of the targets, the success
// report to the play controller, a fade between objectives and a highlighted hint text.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/gameplay/Level.h"

class ObjectiveHandler : public engine::Component {
 public:
  /// The scene's handler, set when it wakes, cleared when it is destroyed.
  static engine::Ref<ObjectiveHandler> instance;

  // [SECTION] Set in the scene
  /// One entry per level index.
  std::vector<Level> AllObjectives;
  /// Full-screen image for the fade between objectives.
  engine::Ref<engine::Image> toFade;
  /// The hint text; its parent object is what is shown and hidden.
  engine::Ref<engine::Text> lastcheckpointtext;

  // [SECTION] Run time
  int currentLevel = 0;
  bool Started = false;
  /// Index of the current objective in AllObjectives[currentLevel].All.
  int Progress = 0;
  /// Targets of the current Kill objective still to hit; 0 before the start.
  int Enemies = 0;
  bool fading = false;
  bool fadeIn = false;
  bool fadeOut = false;

  /// The targets the player has still to hit as the HUD shows them: before the objectives
  /// start (during the intro) the whole first Kill objective, then Enemies; a level already
  /// won in its intro has none left.
  int targetsLeft();
  /// Starts the objectives (called at the end of the level intro).
  void InitObjeiveMech();
  /// One target of the current Kill objective is done.
  void EnemyKilled();
  /// The archery goal was reached: completes an archery level once its Kill objective is done.
  void HitArcherTarget();
  /// Moves on to the next objective with a fade, or reports success after the last.
  void Progressed();
  /// Shows `text` as a hint from 3 s to 15 s from now.
  void checklastobjective(std::string text);
  /// Shows `settext` as a hint from 0.1 s to 5 s from now.
  void settextontext(std::string settext);
  /// Shows the hint's parent object.
  void on_highlightedtext();
  /// Hides the hint's parent object.
  void off_highlightedtext();
  /// Opens the bullet's impact-effect gate.
  void setcheck();

  void onWake() override;
  void onStart() override;
  void onUpdate() override;
  void onDestroy() override;
  const engine::MethodTable& methods() const override;
  std::string typeName() const override { return "ObjectiveHandler"; }
  void describe(nlohmann::json& out) const override;

 private:
  /// The objectives of currentLevel, or nullptr when the index is outside AllObjectives.
  Level* currentObjectives();
  void switchObjectives();
  void reportSuccess();

  bool successReported_ = false;
};
