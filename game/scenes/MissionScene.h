#pragma once
// The selection scene "Mission_LS6": eight mode cards with their pictures, the Next button,
// the loading panel that covers the level-selection advertisement, one level panel per mode
// with numbered level buttons behind lock overlays, and the back buttons.

namespace engine {
class Scene;
}

void buildMissionScene(engine::Scene& scene);
