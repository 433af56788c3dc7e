/*
 * Flattens the canvas trees into one array. build() picks the outermost canvases, orders them and
 * calls visit() on each, which appends an element and then recurses into its active children.
 * Rectangle, clip, alpha and flags travel down by value in Inherited, so siblings can't affect
 * each other. A parent thus sits at a lower index than its children; raycast() relies on this
 * order and walks the array backwards.
 */
#include "engine/ui/UiLayout.h"

#include <utility>

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiClipper.h"

namespace dl {

namespace {

// The walk starts at the parent, so a canvas never finds itself. A nested canvas is reached by its
// root's visit() and would be listed twice if it were a root too. A disabled ancestor canvas
// doesn't count.
bool insideAnotherCanvas(const Canvas& canvas) {
  for (const Transform* t = canvas.object().transform().parent(); t; t = t->parent())
    if (const Canvas* c = t->object().getComponent<Canvas>(); c && c->enabled()) return true;
  return false;
}

}  // namespace

void UiLayout::build(const std::vector<Canvas*>& canvases, Vec2 screenSize) {
  elements_.clear();
  roots_.clear();
  for (Canvas* c : canvases)
    if (c->isActiveAndEnabled() && !insideAnotherCanvas(*c)) roots_.push_back(c);
  // Insertion sort: stable, and no scratch memory for the few canvases there are.
  for (std::size_t i = 1; i < roots_.size(); ++i)
    for (std::size_t j = i; j > 0 && roots_[j]->sortOrder < roots_[j - 1]->sortOrder; --j)
      std::swap(roots_[j], roots_[j - 1]);
  const Rect screen{0.0f, 0.0f, screenSize.x, screenSize.y};
  for (Canvas* c : roots_) {
    const CanvasScaler* scaler = c->getComponent<CanvasScaler>();
    const float scale = scaler ? scaler->computeScale(screenSize) : 1.0f;
    c->scaleFactor_ = scale;
    Inherited top;
    top.rect = screen;
    visit(c->object(), -1, top, *c, scale);
  }
}

void UiLayout::visit(SceneObject& object, int parent, const Inherited& from, Canvas& canvas, float scale) {
  RectTransform* rt = nullptr;
  Graphic* graphic = nullptr;
  CanvasGroup* group = nullptr;
  UiClipper* clipper = nullptr;
  // One pass fills four slots, the first match winning each. A disabled group is passed over, so a
  // later enabled one can still be used, while a graphic is taken even when disabled; raycast()
  // checks that itself.
  for (const auto& c : object.components()) {
    Component* comp = c.get();
    if (!rt)
      if (auto* r = dynamic_cast<RectTransform*>(comp)) {
        rt = r;
        continue;
      }
    if (!graphic)
      if (auto* g = dynamic_cast<Graphic*>(comp)) {
        graphic = g;
        continue;
      }
    if (!group)
      if (auto* g = dynamic_cast<CanvasGroup*>(comp); g && g->enabled()) {
        group = g;
        continue;
      }
    // UiClipper is tested by a cross-cast, and its enabled state is known only if the component is
    // also a Behaviour; otherwise it counts as enabled.
    if (!clipper)
      if (auto* k = dynamic_cast<UiClipper*>(comp))
        if (auto* b = dynamic_cast<Behaviour*>(comp); !b || b->enabled()) clipper = k;
  }

  Inherited here = from;
  const bool isRoot = parent < 0;
  // A canvas covers the screen whatever its own rectangle says.
  here.rect = rt && !isRoot ? rt->computeRect(from.rect, scale) : from.rect;
  if (rt) rt->placed(from.rect, scale, here.rect);
  if (group) {
    const bool fresh = group->ignoreParentGroups;
    // With 0.5 inherited and a group alpha of 0.5 the result is 0.25; with ignoreParentGroups it
    // is 0.5.
    here.alpha = (fresh ? 1.0f : from.alpha) * group->alpha;
    here.interactable = (fresh || from.interactable) && group->interactable;
    here.blocksRaycasts = (fresh || from.blocksRaycasts) && group->blocksRaycasts;
  }
  // The clip is narrowed before the element is stored, so a clipper clips its own graphic as well
  // as its descendants. Nested clippers intersect.
  if (clipper) {
    const Rect r = clipper->clipRect(here.rect, scale);
    here.clip = here.clipped ? here.clip.intersect(r) : r;
    here.clipped = true;
  }

  // Children receive the index, not a reference: the recursion below grows elements_, which may
  // move its storage and leave `e` dangling.
  const int index = static_cast<int>(elements_.size());
  UiElement& e = elements_.emplace_back();
  e.object = &object;
  e.rectTransform = rt;
  e.graphic = graphic;
  e.canvas = &canvas;
  e.rect = here.rect;
  e.clip = here.clip;
  e.clipped = here.clipped;
  e.alpha = here.alpha;
  e.scale = scale;
  e.blocksRaycasts = here.blocksRaycasts;
  e.interactable = here.interactable;
  e.parent = parent;

  for (const Transform* child : object.transform().children())
    if (child->object().activeInHierarchy()) visit(child->object(), index, here, canvas, scale);
}

void UiLayout::raycast(Vec2 point, std::vector<UiHit>& out) const {
  for (int i = static_cast<int>(elements_.size()) - 1; i >= 0; --i) {
    const UiElement& e = elements_[static_cast<std::size_t>(i)];
    if (!e.graphic || !e.graphic->raycastTarget || !e.blocksRaycasts) continue;
    // Asked again here because objects may have been switched off since the layout was built.
    if (!e.graphic->isActiveAndEnabled() || !e.object->activeInHierarchy()) continue;
    if (!e.rect.contains(point) || (e.clipped && !e.clip.contains(point))) continue;
    out.push_back({e.object, e.graphic, i});
  }
}

const UiElement* UiLayout::find(const SceneObject& object) const {
  for (const UiElement& e : elements_)
    if (e.object == &object) return &e;
  return nullptr;
}

}  // namespace dl
