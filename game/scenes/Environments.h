#pragma once
// The nine places the levels are played in, as templates copied at the world origin:
// a shooting range, a farmyard, a desert canyon, rooftops, a harbour at dusk, a forest, a
// road through hills, an airfield and an archery field. Each brings its ground, its props
// on the horizon, its light, ambient colour and fog.

#include <vector>

#include "engine/core/Template.h"

/// The environment templates, in level-manager order (index 0..8).
std::vector<engine::TemplateRef> makeEnvironmentTemplates();
