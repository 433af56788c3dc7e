#pragma once
// The UI module in the frame: it keeps the live canvases, lays them out for the current screen
// (engine/platform's Screen service, 1280x720 without one), owns the font and the pictures,
// and each frame, in the draw hook, turns every visible graphic into quads and hands them to
// the drawing module's UI draw list (the world's UiDrawList service) when there is one: it
// clears that list and refills it, so overlays drawn over the UI add theirs afterwards.
// Construct it before the renderer so the quads are ready when the renderer draws.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/ui/Font.h"
#include "engine/ui/PictureCache.h"
#include "engine/ui/UiDrawListBuilder.h"
#include "engine/ui/UiLayout.h"
#include "engine/ui/UiQuads.h"

namespace dl {

class Canvas;
class UiSystem;

struct UiBuildContext {
  UiSystem& ui;
};

class UiSystem : public FrameSystem {
 public:
  // Provides itself as the world's UiSystem service and joins the frame; leaves both on
  // destruction. Canvases already live are picked up.
  explicit UiSystem(World& world);
  ~UiSystem() override;
  UiSystem(const UiSystem&) = delete;
  UiSystem& operator=(const UiSystem&) = delete;

  World& world() const { return world_; }

  void addCanvas(Canvas& canvas);
  void removeCanvas(Canvas& canvas);

  // Lays every canvas out now.
  const UiLayout& layout();
  // The layout, redone first if anything may have changed since (another frame, a scene
  // change, a destroyed object, invalidate()).
  const UiLayout& currentLayout();
  void invalidate() { stale_ = true; }
  Vec2 screenSize() const;

  // The font, opened on first use: the path given to setFontPath if it opens, else a known
  // system font, else metrics only.
  Font& font();
  void setFontPath(std::string path);
  void setFont(std::unique_ptr<Font> font);
  PictureCache& pictures() { return pictures_; }

  // Lays out and builds this frame's quads.
  const UiQuadList& buildQuads();
  const UiQuadList& quads() const { return quads_; }

  void draw(World&) override;
  void objectDestroyed(World&, SceneObject&) override { stale_ = true; }
  void sceneLoaded(World&, Scene&) override { stale_ = true; }

 private:
  void buildQuadsOnce();

  World& world_;
  std::vector<Canvas*> canvases_;
  UiLayout layout_;
  bool stale_ = true;
  std::int64_t layoutFrame_ = -1;
  std::string fontPath_;
  std::unique_ptr<Font> font_;
  PictureCache pictures_;
  UiQuadList quads_;
  UiDrawListBuilder drawList_;
};

}  // namespace dl
