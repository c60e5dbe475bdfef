/*
 * Merges opaque meshes that keep still into one world-space mesh per look, layer and region, and
 * takes a merge apart when a member changes. A collection calls begin(), which dissolves broken
 * merges and forms new ones from the renderers noted last time, then absorbs() for each renderer,
 * and emit() to add the visible merges to the draw list. Each renderer carries a note with its
 * merge's slot and generation and its waiting time, which ties it to the group here.
 */
#include "engine/render/StaticBatches.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/core/GameObject.h"
#include "engine/render/RenderSystem.h"

namespace engine {
namespace {

bool inUnitRange(const Color& c) {
  return c.r >= 0 && c.r <= 1 && c.g >= 0 && c.g <= 1 && c.b >= 0 && c.b <= 1;
}

}  // namespace

// Equal keys must hash alike, but unequal ones may collide, so emission's alpha can be left out
// here although == compares it. The two flags share one number: unlit and double-sided together
// give 3.
std::size_t StaticBatches::KeyHash::operator()(const Key& k) const {
  const auto mix = [](std::size_t h, std::size_t v) { return h ^ (v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2)); };
  std::size_t h = std::hash<const void*>()(k.texture);
  for (int v : {k.layer, k.rx, k.rz, (k.unlit ? 1 : 0) | (k.doubleSided ? 2 : 0)}) h = mix(h, std::hash<int>()(v));
  for (float f : {k.uvScale.x, k.uvScale.y, k.emission.r, k.emission.g, k.emission.b, k.specular}) h = mix(h, std::hash<float>()(f));
  return h;
}

void StaticBatches::begin(std::uint64_t frame) {
  // The vertex budget starts over only when the frame number changes, so several cameras
  // collecting in one frame share it.
  if (frame != frame_) frame_ = frame, merged_ = 0;
  for (std::size_t i = 0; i < groups_.size(); ++i) {
    if (!groups_[i].live) continue;
    const auto& members = groups_[i].members;
    if (!std::all_of(members.begin(), members.end(), [&](const Member& m) { return stands(m); }))
      dissolve(static_cast<int>(i), true);
  }
  // The renderers the last collection noted join their merges now, before this collection
  // draws them one by one: those that are still there and have not moved since.
  std::unordered_map<Key, std::vector<const MeshRenderer*>, KeyHash> forming;
  for (const Noted& n : noted_) {
    const Renderer* r = n.ref.get();
    // The reference is tested before the raw pointer beside it is used, since the renderer may
    // have been destroyed since it was noted.
    if (!r || !r->visible() || r->transform().changedSince(n.reading) || n.renderer->merge_.group >= 0) continue;
    const Material* mat = n.renderer->material.get();
    const Material look = mat ? *mat : Material();
    if (look.transparent || n.renderer->mesh.get() != n.mesh) continue;
    const vec3 c = n.renderer->worldBounds().center;
    // Rounding down keeps regions equal in size across zero: with a side of 24, x = -5 falls in
    // region -1, x = 5 in 0 and x = 30 in 1.
    const Key key{look.mainTexture.get(), look.textureScale, look.emission, look.specular, look.unlit, look.doubleSided,
                  r->gameObject().layer(), static_cast<int>(std::floor(c.x / kRegion)), static_cast<int>(std::floor(c.z / kRegion))};
    forming[key].push_back(n.renderer);
  }
  noted_.clear();
  for (auto& [key, renderers] : forming) {
    std::size_t vertices = 0;
    for (const MeshRenderer* r : renderers) vertices += r->mesh->vertexCount();
    // The first group of a frame always passes, or one larger than the whole budget would never
    // merge. After 50000 vertices, a group of 15000 waits, as 65000 exceeds 60000.
    if (merged_ > 0 && merged_ + vertices > kVerticesPerFrame) continue;  // noted again, they join in a later frame
    merged_ += vertices;
    form(std::move(renderers), key);
  }
}

// The checks run from cheap and vital to detailed: the renderer must exist before it is read, and
// must still hold the same material before that pointer is followed. The look is compared by value
// because a material can be edited in place.
bool StaticBatches::stands(const Member& m) const {
  const Renderer* r = m.ref.get();
  if (!r || !r->visible()) return false;
  const MeshRenderer& mr = *m.renderer;
  if (mr.mesh != m.mesh || mr.mesh->version() != m.meshVersion || mr.material.get() != m.material) return false;
  if (m.material) {
    const Material& mat = *m.material;
    const Look now{mat.color,    mat.mainTexture.get(), mat.textureScale, mat.emission, mat.specular,
                   mat.unlit,    mat.doubleSided,       mat.transparent};
    if (!(now == m.look)) return false;
  }
  return mr.gameObject().layer() == m.layer && !mr.transform().changedSince(m.reading);
}

// Frees the group's slot and lets its living members draw alone again. With `changed`, a member
// that moved doubles its wait, 8 to 16 to 32 frames and so on up to 1024; members that merely
// shared the merge keep theirs.
void StaticBatches::dissolve(int index, bool changed) {
  Group& g = groups_[static_cast<std::size_t>(index)];
  for (const Member& m : g.members) {
    if (!m.ref.get()) continue;
    MeshRenderer::MergeNote& note = m.renderer->merge_;
    note.group = -1;
    // One that keeps moving in and out of merges waits longer each time.
    if (changed && m.renderer->transform().changedSince(m.reading)) note.patience = std::min<std::uint64_t>(note.patience * 2, 1024);
  }
  live_.erase(g.key);
  // The generation outlives the reset, so a note left from the old merge cannot match the next
  // group in this slot.
  const std::uint32_t next = g.generation + 1;
  g = Group();
  g.generation = next;
  free_.push_back(index);
}

bool StaticBatches::absorbs(const MeshRenderer& r, const Material& material) {
  MeshRenderer::MergeNote& note = r.merge_;
  if (note.group >= 0) {
    const auto at = static_cast<std::size_t>(note.group);
    if (at < groups_.size() && groups_[at].live && groups_[at].generation == note.generation) return true;
    note.group = -1;
  }
  if (material.transparent || r.mesh->vertexCount() > kMaxMemberVertices || r.mesh->hasLods() || !inUnitRange(material.color))
    return false;
  const MeshRenderer::Pose& pose = r.pose();
  // A new pose reading means the transform or mesh changed, so the wait starts over. Taking the
  // larger value sets the first wait to 8 frames and preserves one that dissolve() has lengthened.
  if (note.patience == 0 || note.poseReading != pose.reading) {
    note.patience = std::max(note.patience, kStillFrames);
    note.poseReading = pose.reading;
    note.stillSince = frame_;
    return false;
  }
  // With stillSince at 10 and a patience of 8, the renderer is noted from frame 18. It still draws
  // alone in this collection, hence the false below.
  if (frame_ - note.stillSince >= note.patience && glm::length(pose.bounds.extents) <= kRegion)
    noted_.push_back({Ref<Renderer>(const_cast<MeshRenderer*>(&r)), &r, r.mesh.get(), Transform::changeClock()});
  return false;
}

void StaticBatches::form(std::vector<const MeshRenderer*> renderers, const Key& key) {
  // What stands of the merge already made here joins the new one.
  if (const auto old = live_.find(key); old != live_.end()) {
    // The index is copied and the members gathered first, because dissolve() erases this map entry
    // and empties the group.
    const int index = old->second;
    for (const Member& m : groups_[static_cast<std::size_t>(index)].members) renderers.push_back(m.renderer);
    dissolve(index, false);
  }
  int index = 0;
  if (free_.empty()) {
    index = static_cast<int>(groups_.size());
    groups_.emplace_back();
  } else {
    // Freed slots are reused rather than removed, since the renderers' notes hold positions in
    // groups_ that must not shift.
    index = free_.back();
    free_.pop_back();
  }
  Group& g = groups_[static_cast<std::size_t>(index)];
  g.live = true;
  g.key = key;
  // Any member can supply the material: the key made sure they agree on everything but colour,
  // which is set to white here and kept in the vertices.
  const Material* first = renderers.front()->material.get();
  g.material = first ? *first : Material();
  g.material.name = "still meshes";
  g.material.color = Color::white();
  g.bounds = renderers.front()->worldBounds();
  for (const MeshRenderer* r : renderers) {
    const Material* mat = r->material.get();
    const Material look = mat ? *mat : Material();
    g.members.push_back({Ref<Renderer>(const_cast<MeshRenderer*>(r)), r, r->mesh, r->mesh->version(), mat,
                         Look{look.color, look.mainTexture.get(), look.textureScale, look.emission, look.specular, look.unlit,
                              look.doubleSided, look.transparent},
                         r->gameObject().layer(), Transform::changeClock()});
    const Bounds b = r->worldBounds();
    g.bounds.encapsulate(b.min());
    g.bounds.encapsulate(b.max());
    r->merge_.group = index;
    r->merge_.generation = g.generation;
  }
  live_[key] = index;
}

// Merges the geometry on first sight, so a group that is dissolved before a camera sees it costs
// no merging. World matrices are applied to the vertices, which is why emit() passes the identity
// as the model.
const Mesh& StaticBatches::meshFor(Group& g) {
  if (!g.mesh) {
    std::vector<Mesh::Part> parts;
    parts.reserve(g.members.size());
    for (const Member& m : g.members) parts.push_back({m.mesh, m.renderer->worldMatrix(), {m.look.color.r, m.look.color.g, m.look.color.b, 1}});
    g.mesh = Mesh::merge(parts, "still meshes");
    g.mesh->seal();  // a new merge replaces it when its members change
  }
  return *g.mesh;
}

void StaticBatches::emit(const View& view, std::vector<DrawItem>& opaque) {
  for (Group& g : groups_) {
    if (!g.live || !view.camera.drawsLayer(g.key.layer) || view.frustum.outside(g.bounds)) continue;
    const Mesh& mesh = meshFor(g);
    // The item points at the group's own material and mesh, so the list must be used before the
    // next begin(), which may reset groups or move them in memory. The first member stands in as
    // the item's renderer.
    opaque.push_back({g.members.front().renderer, &mesh, &g.material, glm::mat4(1.0f), glm::length(g.bounds.center - view.eye)});
  }
}

// Dissolved groups stay in groups_ as free slots, so only live ones are counted.
std::size_t StaticBatches::merges() const {
  return static_cast<std::size_t>(std::count_if(groups_.begin(), groups_.end(), [](const Group& g) { return g.live; }));
}

std::size_t StaticBatches::members() const {
  std::size_t n = 0;
  for (const Group& g : groups_)
    if (g.live) n += g.members.size();
  return n;
}

}  // namespace engine
