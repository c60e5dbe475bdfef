#pragma once
// Minimal stand-ins for the scenes outside gameplay, so the flow runs end to end until the
// real screens land: each shows a title and a control that moves on. The level picker
// stores what a level press stores.

namespace engine {
class Scene;
}

void buildStartUpPlaceholder(engine::Scene& scene);
void buildMainMenuPlaceholder(engine::Scene& scene);
void buildGunSelectionPlaceholder(engine::Scene& scene);

