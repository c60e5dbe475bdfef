#pragma once
// The start-up scene (build index 0): the consent panel of the first run, then the maker's
// mark and the game's title picture, each faded in and out, and on to the main menu. It
// also starts the analytics client.

namespace engine {
class Scene;
}

void buildStartUpScene(engine::Scene& scene);
