#pragma once
// The loaded scenes' object trees as JSON: names, tags, layers, active flags, poses,
// components with their main fields, children.

#include <nlohmann/json.hpp>

namespace app {

/// Every loaded scene (the active one first flagged), with its root objects' trees.
nlohmann::json dumpScenes();

}  // namespace app
