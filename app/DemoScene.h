#pragma once
// The engine's demo scene ("Demo"), shown until the game's scenes exist and with --demo:
// a shooting range at sunset with lit ground, crates, a table of glass bottles, an archery
// target, a fence and hills, a label, a slider and a button. Pressing "PlayButton" breaks a
// bottle (shards, glass sound, the log line "Demo: bottle broken"). Runs headless too.

namespace engine {
class Scene;
class SceneManager;
}  // namespace engine

namespace app {

/// Adds the demo scene at the next build index.
void registerDemoScene(engine::SceneManager& scenes);
/// Builds the demo scene's objects into the scene being built.
void buildDemoScene(engine::Scene& scene);

}  // namespace app
