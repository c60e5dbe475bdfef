/*
 * Converts between world space, the camera's eye and clip spaces, and screen pixels measured from
 * the bottom left. Nothing is cached: each call works from the transform, the public fields and
 * the current screen size, so a change to them shows at the next call. The projection and the
 * point conversions share one clamped field of view and one pixel size, which keeps picking in
 * line with the picture.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/RenderSystem.h"
#include "engine/input/Screen.h"

namespace engine {
namespace {
// At 0 or 180 degrees the tangent of the half angle would be zero or unbounded, and the
// conversions divide or multiply by it.
float clampedFov(float fov) { return std::clamp(fov, 1.0f, 179.0f); }
}  // namespace

Camera* Camera::main() {
  for (Camera* c : Engine::current().system<RenderSystem>().allCameras())
    if (c->isActiveAndEnabled() && c->gameObject().compareTag("MainCamera")) return c;
  return nullptr;
}

std::vector<Camera*> Camera::all() { return Engine::current().system<RenderSystem>().cameras(); }

void Camera::setLayerDrawn(int layer, bool on) {
  // Shifting a 32-bit value by 32 or more, or by a negative count, is undefined, so other layers
  // are ignored.
  if (layer < 0 || layer >= 32) return;
  if (on)
    cullingMask |= 1u << layer;
  else
    cullingMask &= ~(1u << layer);
}

// At least one pixel, so a zero-sized screen or viewport never causes a division by zero in
// aspect() or the point conversions.
float Camera::pixelWidth() const { return std::max(1.0f, viewport.width * static_cast<float>(Screen::width())); }
float Camera::pixelHeight() const { return std::max(1.0f, viewport.height * static_cast<float>(Screen::height())); }
float Camera::aspect() const { return pixelWidth() / pixelHeight(); }

glm::mat4 Camera::viewMatrix() const {
  const Transform& t = transform();
  // The object's scale is left out on purpose of the pose; it would otherwise stretch the view.
  const glm::mat4 pose = glm::translate(glm::mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
  // Our cameras look along +Z; GL's eye looks along -Z: mirror Z after leaving the world.
  return glm::scale(glm::mat4(1.0f), vec3(1, 1, -1)) * glm::inverse(pose);
}

glm::mat4 Camera::projectionMatrix(float aspectOverride) const {
  const float a = aspectOverride > 0 ? aspectOverride : aspect();
  // Keeps the depth range from collapsing: near 0.1 with far 0 gives far 0.1001.
  const float n = std::max(1e-4f, nearClip), f = std::max(n * 1.001f, farClip);
  return glm::perspective(glm::radians(clampedFov(fieldOfView)), a, n, f);
}

Ray Camera::viewportPointToRay(vec2 point) const {
  const float t = std::tan(glm::radians(clampedFov(fieldOfView)) / 2);
  // Local z is 1, so multiplying by nearClip lands on the near plane. The centre (0.5, 0.5) gives
  // (0, 0, 1), straight ahead.
  const vec3 local((point.x * 2 - 1) * t * aspect(), (point.y * 2 - 1) * t, 1);
  const quat r = transform().rotation();
  return {transform().position() + r * (local * nearClip), glm::normalize(r * local)};
}

Ray Camera::screenPointToRay(vec2 pixel) const {
  const float vx = viewport.x * static_cast<float>(Screen::width()), vy = viewport.y * static_cast<float>(Screen::height());
  // With a viewport covering the right half of an 800 pixel wide screen, pixel x 600 becomes (600
  // - 400) / 400 = 0.5.
  return viewportPointToRay({(pixel.x - vx) / pixelWidth(), (pixel.y - vy) / pixelHeight()});
}

vec3 Camera::screenToWorldPoint(vec3 p) const {
  const float vx = viewport.x * static_cast<float>(Screen::width()), vy = viewport.y * static_cast<float>(Screen::height());
  const float t = std::tan(glm::radians(clampedFov(fieldOfView)) / 2);
  const float nx = (p.x - vx) / pixelWidth() * 2 - 1, ny = (p.y - vy) / pixelHeight() * 2 - 1;
  // p.z is depth along the view direction, not distance along the ray; this undoes
  // worldToScreenPoint.
  const vec3 local(nx * t * aspect() * p.z, ny * t * p.z, p.z);
  return transform().position() + transform().rotation() * local;
}

vec3 Camera::worldToScreenPoint(vec3 world) const {
  const vec3 local = glm::inverse(transform().rotation()) * (world - transform().position());
  const float t = std::tan(glm::radians(clampedFov(fieldOfView)) / 2);
  // Avoids dividing by zero in the camera's plane. Behind the camera the negative z mirrors x and
  // y, so callers must check the returned z, which stays unadjusted.
  const float z = std::abs(local.z) < 1e-6f ? 1e-6f : local.z;
  const float nx = local.x / (z * t * aspect()), ny = local.y / (z * t);
  const float vx = viewport.x * static_cast<float>(Screen::width()), vy = viewport.y * static_cast<float>(Screen::height());
  return {vx + (nx + 1) / 2 * pixelWidth(), vy + (ny + 1) / 2 * pixelHeight(), local.z};
}

void Camera::onWake() { Engine::current().system<RenderSystem>().add(*this); }

void Camera::describe(nlohmann::json& out) const {
  out["fieldOfView"] = fieldOfView;
  out["depth"] = depth;
  out["cullingMask"] = cullingMask;
  out["clear"] = clear == CameraClear::Sky ? "sky" : clear == CameraClear::SolidColor ? "color"
                 : clear == CameraClear::DepthOnly ? "depth" : "nothing";
}

}  // namespace engine
