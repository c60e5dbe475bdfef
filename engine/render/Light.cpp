/*
 * Lights keep no list of their own: waking adds one to the current engine's RenderSystem, and
 * all() asks that same system for them.
 */
#include "engine/render/Light.h"

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/RenderSystem.h"

namespace engine {

vec3 Light::direction() const { return glm::normalize(transform().forward()); }

std::vector<Light*> Light::all() { return Engine::current().system<RenderSystem>().lights(); }

void Light::onWake() { Engine::current().system<RenderSystem>().add(*this); }

void Light::describe(nlohmann::json& out) const {
  // Alpha is left out of the description.
  out["color"] = nlohmann::json::array({color.r, color.g, color.b});
  out["intensity"] = intensity;
}

}  // namespace engine
