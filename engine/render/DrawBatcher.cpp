/*
 * Turns a list of draw items into batches, each a contiguous range of one pointer array. A
 * grouping call first assigns every item a batch index and counts members, then layOut() turns the
 * counts into ranges and fills the array. The pointers refer to the caller's vector, which must
 * stay alive and unmoved while the batches are in use. The buffers are reused, so each grouping
 * replaces the one before.
 */
#include "engine/render/DrawBatcher.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace engine {

BatchKey BatchKey::of(const DrawItem& item) {
  const Material& m = *item.material;
  // Without a positive channel the emission is stored as zero, so materials that do not glow can
  // share a key.
  const bool emits = m.emission.r > 0 || m.emission.g > 0 || m.emission.b > 0;
  return {item.mesh, m.mainTexture.get(), m.unlit, m.doubleSided, m.specular, m.textureScale,
          emits ? vec3(m.emission.r, m.emission.g, m.emission.b) : vec3(0.0f)};
}

std::size_t BatchKeyHash::operator()(const BatchKey& k) const {
  const auto mix = [](std::size_t h, std::size_t v) { return h ^ (v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2)); };
  std::size_t h = std::hash<const void*>()(k.mesh);
  h = mix(h, std::hash<const void*>()(k.texture));
  h = mix(h, (k.unlit ? 1u : 0u) | (k.doubleSided ? 2u : 0u));
  for (float f : {k.specular, k.uvScale.x, k.uvScale.y, k.emission.x, k.emission.y, k.emission.z}) h = mix(h, std::hash<float>()(f));
  return h;
}

void DrawBatcher::begin(std::size_t items) {
  batches_.clear();
  lastOfKey_.clear();
  batchOf_.resize(items);
}

std::size_t DrawBatcher::batchFor(const DrawItem& item) {
  // The index is stored only if the key is new, and is then that of the batch pushed next.
  const auto [it, made] = lastOfKey_.try_emplace(BatchKey::of(item), batches_.size());
  if (made) batches_.push_back({&item, 0, 0});
  return it->second;
}

// Places the items batch after batch, each batch's items in their order.
void DrawBatcher::layOut(const std::vector<DrawItem>& items) {
  std::size_t at = 0;
  // Counts 2, 1, 3 give firsts 0, 2, 3. The count is zeroed to serve as the write position below
  // and ends at its old value.
  for (Batch& b : batches_) b.first = at, at += b.count, b.count = 0;
  order_.resize(items.size());
  for (std::size_t i = 0; i < items.size(); ++i) {
    Batch& b = batches_[batchOf_[i]];
    order_[b.first + b.count++] = &items[i];
  }
}

void DrawBatcher::groupOpaque(const std::vector<DrawItem>& items) {
  begin(items.size());
  for (std::size_t i = 0; i < items.size(); ++i) {
    batchOf_[i] = batchFor(items[i]);
    ++batches_[batchOf_[i]].count;
  }
  layOut(items);
}

void DrawBatcher::groupTransparent(const std::vector<DrawItem>& items, const glm::mat4& viewProj) {
  constexpr int kCols = 32, kRows = 18;
  begin(items.size());
  // -1 is below every batch index, so an uncovered cell never stops an item from joining.
  cells_.assign(kCols * kRows, -1);  // the last batch that covers each cell
  // glm stores columns; transposing gives the rows whose dot product with a point yields clip x, y
  // and w.
  const glm::mat4 rows = glm::transpose(viewProj);
  const vec4 rowX = rows[0], rowY = rows[1], rowW = rows[3];
  const float sx = glm::length(vec3(rowX)), sy = glm::length(vec3(rowY));
  const auto cell = [](float v, int n) { return std::clamp(static_cast<int>(std::floor((v + 1) * 0.5f * static_cast<float>(n))), 0, n - 1); };
  for (std::size_t i = 0; i < items.size(); ++i) {
    const DrawItem& item = items[i];
    const Bounds& local = item.mesh->bounds();
    const vec4 centre = item.model * vec4(local.center, 1.0f);
    // The largest axis scale, so that uneven scaling does not leave the sphere too small.
    const float scale = std::max({glm::length(vec3(item.model[0])), glm::length(vec3(item.model[1])), glm::length(vec3(item.model[2]))});
    const float radius = glm::length(local.extents) * scale, w = glm::dot(rowW, centre);
    int c0 = 0, c1 = kCols - 1, r0 = 0, r1 = kRows - 1;  // reaching the eye's plane: all of the view
    // The division by w - radius needs the whole sphere in front of the eye's plane.
    if (w - radius > 1e-4f) {
      const float x = glm::dot(rowX, centre) / w, y = glm::dot(rowY, centre) / w;
      const float rx = radius * sx / (w - radius), ry = radius * sy / (w - radius);
      c0 = cell(x - rx, kCols), c1 = cell(x + rx, kCols), r0 = cell(y - ry, kRows), r1 = cell(y + ry, kRows);
    }
    int top = -1;
    for (int r = r0; r <= r1; ++r)
      for (int c = c0; c <= c1; ++c) top = std::max(top, cells_[r * kCols + c]);
    const BatchKey key = BatchKey::of(item);
    const auto last = lastOfKey_.find(key);
    std::size_t b = 0;
    // Strictly greater, because equality means the batch itself covers one of these cells. Say A
    // is batch 0 on cell 1 and B batch 1 on cell 2: another A on cell 3 joins batch 0, but on cell
    // 1 or 2 it opens batch 2.
    if (last != lastOfKey_.end() && static_cast<int>(last->second) > top) {
      b = last->second;
    } else {
      b = batches_.size();
      batches_.push_back({&item, 0, 0});
      lastOfKey_[key] = b;
    }
    for (int r = r0; r <= r1; ++r)
      for (int c = c0; c <= c1; ++c) cells_[r * kCols + c] = static_cast<int>(b);
    batchOf_[i] = b;
    ++batches_[b].count;
  }
  layOut(items);
}

void DrawBatcher::leadWith(const std::function<bool(const DrawItem&)>& pick) {
  for (Batch& b : batches_) {
    const auto from = order_.begin() + static_cast<std::ptrdiff_t>(b.first);
    const auto split = std::stable_partition(from, from + static_cast<std::ptrdiff_t>(b.count), [&](const DrawItem* it) { return pick(*it); });
    b.lead = static_cast<std::size_t>(split - from);
    // The partition may have put another item first, so the head is read again. A batch is made
    // only for an item, so it is never empty here.
    b.head = *from;
  }
}

}  // namespace engine
