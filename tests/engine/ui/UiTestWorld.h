#pragma once
// A world with a screen, an event queue, the UI system and its event system, plus helpers to
// build canvases and elements in code and to feed pointers frame by frame.
#include <memory>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/platform/InputEvents.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace dl::test {

struct Placement {
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 sizeDelta{100.0f, 100.0f};
  Vec2 anchoredPosition{0.0f, 0.0f};
};

// A placement of `size` whose bottom-left corner is at `at` (canvas units from the parent's
// bottom-left).
inline Placement at(Vec2 corner, Vec2 size) {
  return {{0.0f, 0.0f}, {0.0f, 0.0f}, {0.0f, 0.0f}, size, corner};
}

inline Placement stretch() {
  return {{0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {0.0f, 0.0f}};
}

class UiTestWorld {
 public:
  explicit UiTestWorld(int width = 1280, int height = 720) {
    screen.width = width;
    screen.height = height;
    world.provide<Screen>(&screen);
    world.provide<PlatformEventQueue>(&queue);
    ui = std::make_unique<UiSystem>(world);
    events = std::make_unique<EventSystem>(world, *ui);
  }

  SceneObject& canvas(const std::string& name = "Canvas", int sortOrder = 0) {
    SceneObject& o = world.createObject(name);
    o.addComponent<RectTransform>();
    o.addComponent<Canvas>().sortOrder = sortOrder;
    return o;
  }

  SceneObject& element(const std::string& name, SceneObject& parent, const Placement& p) {
    SceneObject& o = world.createObject(name, &parent.transform());
    RectTransform& rt = o.addComponent<RectTransform>();
    rt.anchorMin = p.anchorMin;
    rt.anchorMax = p.anchorMax;
    rt.pivot = p.pivot;
    rt.sizeDelta = p.sizeDelta;
    rt.anchoredPosition = p.anchoredPosition;
    return o;
  }

  // An element with a plain image, so it takes pointer hits.
  SceneObject& box(const std::string& name, SceneObject& parent, const Placement& p) {
    SceneObject& o = element(name, parent, p);
    o.addComponent<Image>();
    return o;
  }

  void frame() {
    world.tick(0.02);
    queue.clear();  // as the application does after each frame
  }
  void pointer(int id, PointerPhase phase, Vec2 position) { queue.push(PointerInput{id, phase, position}); }
  void down(Vec2 p, int id = 0) {
    pointer(id, PointerPhase::Began, p);
    frame();
  }
  void move(Vec2 p, int id = 0) {
    pointer(id, PointerPhase::Moved, p);
    frame();
  }
  void up(Vec2 p, int id = 0) {
    pointer(id, PointerPhase::Ended, p);
    frame();
  }
  void tap(Vec2 p, int id = 0) {
    down(p, id);
    up(p, id);
  }

  Rect rectOf(SceneObject& o) {
    ui->layout();
    return o.getComponent<RectTransform>()->rect();
  }

  Screen screen;  // services outlive the world that points at them
  PlatformEventQueue queue;
  World world;
  std::unique_ptr<UiSystem> ui;
  std::unique_ptr<EventSystem> events;
};

}  // namespace dl::test
