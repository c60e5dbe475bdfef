#pragma once
// The score of a level whose creatures can be shot for points: the score manager's display in
// the top-left corner of the screen, on a light backdrop that keeps its black letters readable
// over the woods and the scope's mask, with the HUD's top-left items (pause, targets, archery
// hits) moved down below it at every screen size.

namespace engine {
class GameObject;
}

/// Adds the score display when global level `level` has creatures; `hud` is the canvas whose
/// top-left items make room for it.
void buildScoreDisplay(engine::GameObject* hud, int level);
