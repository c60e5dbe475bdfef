#pragma once
// The main menu scene "MainMenu_LS6": the title over a live 3D view of the forest (the
// camera circles it slowly, a windmill turns), play, rate, more games, privacy and
// exit with its confirmation, the star-rating strip and the privacy notice. It carries the
// hook that creates the advertising configuration reader once per run.

namespace engine {
class Scene;
}

void buildMainMenuScene(engine::Scene& scene);
