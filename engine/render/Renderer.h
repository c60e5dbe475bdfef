#pragma once
// Base of everything that draws itself in the 3D scene (meshes, lines). A renderer that is
// switched off (setEnabled(false)) or whose object is inactive is not drawn. The object's
// layer decides which cameras draw it (Camera::cullingMask).

#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

class Renderer : public Component {
 public:
  /// The material it draws with (shared; see ownMaterial()). Null: a plain white lit material.
  MaterialRef material;

  /// A private copy of the material, made on first call, so that changing it changes this renderer only.
  Material& ownMaterial();
  /// Whether it draws this frame: enabled, its object active in the hierarchy.
  bool visible() const { return isActiveAndEnabled(); }
  /// World-space bounds of what it draws.
  virtual Bounds worldBounds() const = 0;

  /// Registers with the render system (subclasses that override it call this first).
  void onWake() override;

 private:
  MaterialRef owned_;
};

}  // namespace engine
