#pragma once
// The shade a level's props (tables, crates, posts of its layout) cast on one another and take
// from the floor they stand on, baked into their meshes' vertex colours once per level and run.

#include <vector>

#include "engine/core/GameObject.h"
#include "game/scenes/LevelData.h"

/// Shades the props of `layout` (its children "Prop1" .. "PropN", made from `props` of level
/// `level`) by one another and by the floor at y = 0 of the layout: a table's legs darken under
/// its top and towards their feet, a crate at its foot. Call it once the props are made.
void shadeLayoutProps(engine::GameObject& layout, int level, const std::vector<PropData>& props);
