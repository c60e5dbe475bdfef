#pragma once
// The target layout of each level as a template: its props, its targets (bottles, archery
// faces, stand-in aircraft), wandering creatures and the bystander's two path markers.
// Copying a layout also points the level's objective entries at the targets it made, as
// a designer links objectives to scene objects.

#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Template.h"
#include "game/scenes/LevelData.h"

class ObjectiveHandler;
class GirlAnimations;

/// The layout template of one level. `objectives` is that level's objective data (may be
/// null); `handler` and `bystander` are the scene's, reached when a copy is made.
engine::TemplateRef makeLayoutTemplate(const LevelEntry& level, const std::vector<ObjectiveData>* objectives,
                                       engine::Ref<ObjectiveHandler> handler,
                                       engine::Ref<GirlAnimations> bystander);
