#pragma once
// A polyline drawn as a flat ribbon that faces the camera, with a width and colour that go
// from the start to the end. Positions are in world space (or in the object's space when
// useWorldSpace is false). Unlit unless a material says otherwise.

#include <vector>

#include "engine/render/Renderer.h"

namespace engine {

class LineRenderer : public Renderer {
 public:
  std::vector<vec3> positions;
  bool useWorldSpace = true;
  float startWidth = 0.02f;
  float endWidth = 0.02f;
  Color startColor = Color::white();
  Color endColor = Color::white();

  /// Sets every width and colour at once.
  void setWidth(float w) { startWidth = endWidth = w; }
  void setColor(Color c) { startColor = endColor = c; }
  std::size_t positionCount() const { return positions.size(); }
  /// Resizes the list (new points at the origin).
  void setPositionCount(std::size_t n) { positions.resize(n, vec3(0.0f)); }
  /// Sets point i; out of range is ignored.
  void setPosition(std::size_t i, vec3 p) {
    if (i < positions.size()) positions[i] = p;
  }
  /// The points in world space.
  std::vector<vec3> worldPositions() const;

  Bounds worldBounds() const override;
  std::string typeName() const override { return "LineRenderer"; }
  void describe(nlohmann::json& out) const override;
};

}  // namespace engine
