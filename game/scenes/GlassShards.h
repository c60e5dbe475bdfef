#pragma once
// A shattered bottle: the copy a broken bottle leaves behind. When it starts, its pieces leave
// it for the scene, fly out from where the bottle stood, tumble under physics (they bounce
// off the table and the ground), glitter, fade and are gone a few seconds later.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Template.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

class GlassShards : public engine::Component {
 public:
  /// Seconds before the pieces start to fade, and how long the fade takes.
  float holdSeconds = 1.3f;
  float fadeSeconds = 1.0f;
  /// Outward and upward speed of the pieces, units per second.
  float burstSpeed = 1.6f;

  void onStart() override;
  void onUpdate() override;
  void onDestroy() override;
  std::string typeName() const override { return "GlassShards"; }

 private:
  std::vector<engine::Ref<engine::GameObject>> pieces_;
  engine::MaterialRef fading_;
  float baseAlpha_ = 1;
  float age_ = 0;
};

/// The shattered version of a bottle: pieces made of `shards` in `glass`, and a glitter of
/// `tint`. Made for the scale a breaking bottle gives its copy (BreakableObject::kReplacementScale).
engine::TemplateRef makeShatteredBottle(const std::string& name, const std::vector<engine::MeshRef>& shards,
                                        const engine::MaterialRef& glass, engine::Color tint);
