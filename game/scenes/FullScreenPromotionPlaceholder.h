#pragma once
// A stand-in for the full-screen promotion scene "FullScrenInstertitial", loaded on top of
// another: a dark picture and a close control.

namespace engine {
class Scene;
}

void buildFullScreenPromotionPlaceholder(engine::Scene& scene);
