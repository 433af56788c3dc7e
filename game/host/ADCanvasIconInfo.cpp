/*
 * Moves the icon ad to the place its data names. onCreate keeps the layout's anchors, pivot and
 * position, and placeView either restores them or pins the view to an edge, so an ad that names no
 * edge also undoes the placement of the one before it.
 */
#include "game/host/ADCanvasIconInfo.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/Strings.h"
#include "engine/ui/RectTransform.h"

namespace game {

DL_REGISTER_COMPONENT(ADCanvasIconInfo, NativeAdView) {
  t.message("SetShown", &ADCanvasIconInfo::SetShown);
}

namespace {

// 0, 1, or 0.5 for a side of an axis; negative for none named.
float side(const std::string& word, const char* low, const char* high) {
  const std::string w = dl::toLower(word);
  if (w == low) return 0.0f;
  if (w == high) return 1.0f;
  return w.empty() ? -1.0f : 0.5f;
}

float inward(float at, int offset) {
  // Inward is positive from the low side and negative from the high side: 30 at "right" gives -30,
  // and 5000 at "left" gives 2000. A centred axis ignores its offset.
  const float d = static_cast<float>(std::clamp(offset, 0, ADCanvasIconInfo::kMaxEdgeOffset));
  return at == 0.0f ? d : at == 1.0f ? -d : 0.0f;
}

}  // namespace

void ADCanvasIconInfo::onCreate() {
  NativeAdView::onCreate();
  if (!View) return;
  if (auto* rt = View->getComponent<dl::RectTransform>()) {
    home_ = {rt->anchorMin, rt->anchorMax, rt->pivot, rt->anchoredPosition};
    homeKept_ = true;
  }
}

void ADCanvasIconInfo::placeView(const QZTNaviteAdData& data) {
  if (!View || !homeKept_) return;
  auto* rt = View->getComponent<dl::RectTransform>();
  if (!rt) return;
  const float x = side(data.icon.horizontal, "left", "right");
  const float y = side(data.icon.vertical, "bottom", "top");
  if (x < 0.0f && y < 0.0f) {
    rt->pivot = home_.pivot;
    rt->setAnchors(home_.anchorMin, home_.anchorMax);
    rt->setAnchoredPosition(home_.anchoredPosition);
    return;
  }
  // With one axis named the other is centred: "top" alone gives (0.5, 1).
  const dl::Vec2 at(x < 0.0f ? 0.5f : x, y < 0.0f ? 0.5f : y);
  rt->pivot = at;
  rt->setAnchors(at, at);
  rt->setAnchoredPosition(
      dl::Vec2(inward(at.x, data.icon.horizontal_num), inward(at.y, data.icon.vertical_num)));
}

}  // namespace game
