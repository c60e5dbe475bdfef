/*
 * Turns the canvases of the loaded scenes into a back-to-front draw list, and uses that same list
 * to decide what a touch hits, so picking agrees with drawing. hitTest searches the list from its
 * end, selectableAt climbs from the hit graphic to a widget, and input delivers the touches to it.
 * presses_ remembers per finger which widget took the press, from touch down until release, and
 * lets later drags and the release reach that widget.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <unordered_map>

#include "engine/input/InputSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"

namespace engine {

namespace {

bool drawn(const GameObject& go) { return go.activeInHierarchy() && !go.destroyed(); }

// Root canvases of a subtree, in hierarchy order (a canvas inside a canvas is part of its root).
void findCanvases(GameObject& go, std::vector<Canvas*>& out) {
  // An inactive or destroyed object cuts off its whole subtree.
  if (!drawn(go)) return;
  if (Canvas* c = go.getComponent<Canvas>()) {
    if (c->enabled()) out.push_back(c);
    // Returns for a disabled canvas too, so canvases nested under it are not taken for roots.
    return;
  }
  for (Transform* child : go.transform().children()) findCanvases(child->gameObject(), out);
}

void collect(GameObject& go, Canvas* root, std::vector<UiSystem::DrawItem>& out, std::vector<Selectable*>& widgets) {
  if (!drawn(go)) return;
  // A disabled nested canvas hides its subtree and also keeps the widgets there from being
  // collected.
  if (const Canvas* c = go.getComponent<Canvas>(); c && !c->enabled()) return;
  for (Graphic* g : go.getComponents<Graphic>())
    if (g->enabled()) out.push_back({g, root, g->screenRect(), g->color});
  // Disabled widgets are collected as well, because drawList needs them to apply disabledColor.
  for (Selectable* s : go.getComponents<Selectable>()) widgets.push_back(s);
  for (Transform* child : go.transform().children()) collect(child->gameObject(), root, out, widgets);
}

// Multiplies per channel: white leaves a colour as it is, and alpha 0.5 on alpha 0.5 gives 0.25.
Color multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

}  // namespace

// Requests the input system up front, since input() reads its touches.
UiSystem::UiSystem() { Engine::current().system<InputSystem>(); }

std::vector<Canvas*> UiSystem::canvases() const {
  std::vector<Canvas*> out;
  for (Scene* s : Engine::current().scenes().loaded())
    for (GameObject* root : s->roots()) findCanvases(*root, out);
  // The sort must be stable, or canvases with equal sortOrder could lose their scene order.
  std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
  return out;
}

std::vector<UiSystem::DrawItem> UiSystem::drawList() const {
  std::vector<DrawItem> items;
  std::vector<Selectable*> widgets;
  for (Canvas* c : canvases()) collect(c->gameObject(), c, items, widgets);
  // A widget tints its target graphic by its state.
  std::unordered_map<const Graphic*, Color> tints;
  // Tints are gathered before they are applied because a target may come earlier in the list than
  // its widget. If two widgets share a target, the later one wins.
  for (const Selectable* s : widgets)
    if (const Graphic* g = s->target()) tints[g] = s->enabled() ? s->tint() : s->disabledColor;
  for (DrawItem& item : items)
    if (auto it = tints.find(item.graphic); it != tints.end()) item.color = multiply(item.color, it->second);
  return items;
}

Graphic* UiSystem::hitTest(vec2 pixel) const {
  const std::vector<DrawItem> items = drawList();
  // The last item drawn is on top, so the search runs backwards.
  for (auto it = items.rbegin(); it != items.rend(); ++it)
    if (it->graphic->raycastTarget && it->rect.contains(pixel)) return it->graphic;
  return nullptr;
}

Selectable* UiSystem::selectableAt(vec2 pixel) const {
  Graphic* g = hitTest(pixel);
  if (!g) return nullptr;
  for (const Transform* t = &g->gameObject().transform(); t; t = t->parent()) {
    if (Selectable* s = t->gameObject().getComponent<Selectable>()) return s;
    // Tested after the widget lookup, so a widget on the canvas object itself is still found.
    if (t->gameObject().getComponent<Canvas>() == g->rootCanvas()) break;  // not above the canvas
  }
  return nullptr;
}

bool UiSystem::touchOverUi(int fingerId) const {
  // The entry goes when the finger is released, so the answer is false from then on.
  for (const Press& p : presses_)
    if (p.finger == fingerId) return p.overUi;
  return false;
}

void UiSystem::input() {
  // A covered app takes no presses: what covers it has the screen.
  if (Engine::current().covered()) return;
  InputSystem& in = InputSystem::current();
  // Presses of fingers that are gone (the host reset its input) are dropped.
  presses_.erase(std::remove_if(presses_.begin(), presses_.end(),
                                [&](const Press& p) {
                                  const bool gone = std::none_of(in.touches().begin(), in.touches().end(),
                                                                 [&](const Touch& t) { return t.fingerId == p.finger; });
                                  // Clears the pressed state without calling pointerUp, so a
                                  // dropped press cannot end as a click.
                                  if (Selectable* s = p.target.get(); gone && s) s->pressed_ = false;
                                  return gone;
                                }),
                 presses_.end());
  if (in.touches().empty()) return;

  // Operations bound to widgets run here, before this frame's per-frame callbacks; virtual
  // buttons they press count in this frame.
  in.beginDispatch();
  // The loop walks a copy, since operations run by the widgets could change the input's own list.
  const std::vector<Touch> touches = in.touches();
  for (const Touch& t : touches) {
    auto press = std::find_if(presses_.begin(), presses_.end(), [&](const Press& p) { return p.finger == t.fingerId; });
    switch (t.phase) {
      case TouchPhase::Began: {
        Selectable* s = selectableAt(t.position);
        // Worked out before the canPress test, so a touch on a widget that cannot be pressed still
        // counts as over the UI.
        const bool over = s || hitTest(t.position);
        if (s && !s->canPress()) s = nullptr;
        // Keeps one entry per finger when an id begins again without a release.
        if (press != presses_.end()) presses_.erase(press);
        presses_.push_back({t.fingerId, s, over});
        if (s) {
          s->pressed_ = true;
          s->pointerDown(t);
        }
        break;
      }
      // Drags go to the widget that took the press, even when the finger has left its rectangle.
      case TouchPhase::Moved:
        if (press != presses_.end())
          if (Selectable* s = press->target.get(); s && s->canPress()) s->pointerDrag(t);
        break;
      case TouchPhase::Stationary:
        break;
      case TouchPhase::Ended:
      case TouchPhase::Cancelled:
        if (press == presses_.end()) break;
        if (Selectable* s = press->target.get()) {
          s->pressed_ = false;
          // The release counts as over the widget only if it ended normally, the widget can still
          // be pressed and it is the one now under the finger; a cancelled touch passes false.
          const bool over = t.phase == TouchPhase::Ended && s->canPress() && selectableAt(t.position) == s;
          s->pointerUp(t, over);
        }
        // The click may have destroyed things or pressed other fingers: find the entry again.
        presses_.erase(std::remove_if(presses_.begin(), presses_.end(),
                                      [&](const Press& p) { return p.finger == t.fingerId; }),
                       presses_.end());
        break;
    }
  }
  in.endDispatch();
}

}  // namespace engine
