#pragma once
// One frame's snapshot of every canvas: each active element in drawing order (canvases by
// sort order, then depth first, later siblings after earlier ones) with its screen rectangle,
// combined canvas-group alpha and flags, and clip rectangle. Hits are found from it top-most
// first.
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/Rect.h"

namespace dl {

class Canvas;
class Graphic;
class RectTransform;
class SceneObject;

struct UiElement {
  SceneObject* object = nullptr;
  RectTransform* rectTransform = nullptr;  // null: the element fills its parent
  Graphic* graphic = nullptr;              // the first graphic on the object, if any
  Canvas* canvas = nullptr;
  Rect rect;
  Rect clip;
  bool clipped = false;
  float alpha = 1.0f;
  float scale = 1.0f;  // screen pixels per canvas unit
  bool blocksRaycasts = true;
  bool interactable = true;
  int parent = -1;  // element index, -1 for a canvas root
};

struct UiHit {
  SceneObject* object = nullptr;
  Graphic* graphic = nullptr;
  int element = -1;
};

class UiLayout {
 public:
  void build(const std::vector<Canvas*>& canvases, Vec2 screenSize);
  const std::vector<UiElement>& elements() const { return elements_; }
  // Graphics that take pointer hits at a screen point, top-most first (appended to `out`).
  void raycast(Vec2 point, std::vector<UiHit>& out) const;
  // The element of an object in this layout, or null.
  const UiElement* find(const SceneObject& object) const;

 private:
  struct Inherited {
    Rect rect;
    Rect clip;
    bool clipped = false;
    float alpha = 1.0f;
    bool blocksRaycasts = true;
    bool interactable = true;
  };
  void visit(SceneObject& object, int parent, const Inherited& from, Canvas& canvas, float scale);

  std::vector<UiElement> elements_;
  std::vector<Canvas*> roots_;
};

}  // namespace dl
