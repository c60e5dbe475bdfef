#pragma once
// Groups what a camera draws into instanced draws. Opaque items may be reordered freely (the
// depth test sorts them out), so they gather by batch key. Transparent items must blend back
// to front; they leave that order only where no overlap on screen can show it.

#include <cstddef>
#include <functional>
#include <unordered_map>
#include <vector>

#include "engine/render/RenderSystem.h"

namespace engine {

/// What renderers must share to be drawn in one instanced draw: the mesh drawn, the texture
/// and the surface settings. Colours differ per instance.
struct BatchKey {
  const Mesh* mesh = nullptr;
  const Texture* texture = nullptr;
  bool unlit = false, doubleSided = false;
  float specular = 0;
  vec2 uvScale{1.0f};
  vec3 emission{0.0f};
  bool operator==(const BatchKey&) const = default;
  static BatchKey of(const DrawItem& item);
};

struct BatchKeyHash {
  std::size_t operator()(const BatchKey& k) const;
};

class DrawBatcher {
 public:
  /// `count` items from `first` in order(), drawn in one go; `head` is the first of them.
  /// `lead`: how many of its first items leadWith() picked.
  struct Batch {
    const DrawItem* head;
    std::size_t first, count;
    std::size_t lead = 0;
  };

  /// Opaque items (nearest first) by key: the batches in the order of their nearest member,
  /// each nearest first, so the depth test still rejects most hidden pixels before they are shaded.
  void groupOpaque(const std::vector<DrawItem>& items);
  /// Transparent items (farthest first): an item joins the last batch of its key when nothing
  /// in that batch or drawn after it covers any of the screen the item covers (judged by
  /// bounding spheres on a coarse grid of the view). Items of one batch then never overlap,
  /// so all of a batch's inside faces may be drawn before its outside ones.
  void groupTransparent(const std::vector<DrawItem>& items, const glm::mat4& viewProj);
  /// Moves the items of each transparent batch that `pick` picks to its front, keeping their
  /// order otherwise, and counts them in Batch::lead: a pass over only those (a glass's inside
  /// faces where they are large enough to show) is then one draw. Items of such a batch never
  /// overlap, so their order within it does not show.
  void leadWith(const std::function<bool(const DrawItem&)>& pick);

  const std::vector<const DrawItem*>& order() const { return order_; }
  const std::vector<Batch>& batches() const { return batches_; }

 private:
  void begin(std::size_t items);
  std::size_t batchFor(const DrawItem& item);
  void layOut(const std::vector<DrawItem>& items);

  std::vector<const DrawItem*> order_;
  std::vector<Batch> batches_;
  std::vector<std::size_t> batchOf_;
  std::unordered_map<BatchKey, std::size_t, BatchKeyHash> lastOfKey_;
  std::vector<int> cells_;
};

}  // namespace engine
