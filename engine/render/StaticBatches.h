#pragma once
// Opaque meshes that stay where they are, merged by region of the ground and look into one
// mesh each. Software renderers pay for every instance of an instanced draw as for a draw of
// its own (vertex fetch, shading and triangle setup start over), so two thousand small still
// shapes cost more in that than in their triangles. A renderer joins a merge once it has kept
// its pose for a few frames; the merge is drawn and culled as one mesh, in world space, its
// members' colours in its vertices. Any change to a member (moved, hidden, destroyed, its
// mesh or look changed) takes the merge apart at the next collection; its members draw alone
// until they are still again (one that moves out waits twice as long each time).

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Object.h"
#include "engine/render/Frustum.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

namespace engine {

class Camera;
struct DrawItem;

class StaticBatches {
 public:
  /// Frames a renderer must keep its pose before it joins a merge.
  static constexpr std::uint64_t kStillFrames = 8;
  /// Meshes of more vertices than this draw alone (beside their vertices one draw costs little),
  /// as do meshes with stand-ins (each is drawn as coarse as its own size on screen allows).
  static constexpr std::size_t kMaxMemberVertices = 320;
  /// Side of the square regions of the ground plane (world units) whose members merge together.
  static constexpr float kRegion = 24;
  /// Vertices merged per frame at most, so that a level's first frames stay smooth.
  static constexpr std::size_t kVerticesPerFrame = 60000;

  /// What a camera's collection needs to know of its view.
  struct View {
    const Camera& camera;
    const Frustum& frustum;
    vec3 eye;
  };

  /// Starts a collection at `frame` (frames drawn so far): the merges whose members changed
  /// since are taken apart, and the renderers the last collection noted join theirs (within
  /// the frame's budget of vertices).
  void begin(std::uint64_t frame);
  /// Whether the renderer (visible, with a mesh; its material or the default) is drawn as part
  /// of a merge, so that the caller leaves it out; one that may join a merge is noted, to join
  /// at the next collection.
  bool absorbs(const MeshRenderer& r, const Material& material);
  /// Appends the merges the camera sees to `opaque`.
  void emit(const View& view, std::vector<DrawItem>& opaque);
  /// Merges standing, and the renderers in them.
  std::size_t merges() const;
  std::size_t members() const;

 private:
  // What a member must keep for its merge to stand.
  struct Look {
    Color color;
    const Texture* texture;
    vec2 uvScale;
    Color emission;
    float specular;
    bool unlit, doubleSided, transparent;
    bool operator==(const Look&) const = default;
  };
  struct Member {
    Ref<Renderer> ref;
    const MeshRenderer* renderer;
    std::shared_ptr<const Mesh> mesh;  // held, so no other mesh can take its address unnoticed
    std::uint64_t meshVersion;
    const Material* material;
    Look look;
    int layer;
    std::uint64_t reading;  // the change clock when it joined
  };
  // The members' shared look (colour aside), their layer and region.
  struct Key {
    const Texture* texture;
    vec2 uvScale;
    Color emission;
    float specular;
    bool unlit, doubleSided;
    int layer, rx, rz;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    std::size_t operator()(const Key& k) const;
  };
  struct Group {
    bool live = false;
    std::uint32_t generation = 0;
    Key key{};
    std::vector<Member> members;
    Material material;  // the members' look in white: their colours are in the vertices
    Bounds bounds;
    MeshRef mesh;  // made when first drawn
  };

  bool stands(const Member& m) const;
  void dissolve(int group, bool changed);
  void form(std::vector<const MeshRenderer*> renderers, const Key& key);
  const Mesh& meshFor(Group& g);

  std::uint64_t frame_ = 0;
  std::size_t merged_ = 0;  // vertices merged this frame
  std::vector<Group> groups_;
  std::vector<int> free_;
  std::unordered_map<Key, int, KeyHash> live_;
  // Renderers that may join a merge, noted by the last collection.
  struct Noted {
    Ref<Renderer> ref;
    const MeshRenderer* renderer;
    const Mesh* mesh;
    std::uint64_t reading;  // the change clock when noted
  };
  std::vector<Noted> noted_;
};

}  // namespace engine
