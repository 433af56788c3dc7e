/*
 * Runs the UI's part of a frame: draw() calls buildQuads(), which lays out the canvases and lets
 * each active graphic append its quads, then passes the result to the draw list builder. Between
 * frames, currentLayout() reuses the last layout until the frame count moves or stale_ is set.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>

#include "engine/platform/InputEvents.h"
#include "engine/render/UiDrawList.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace dl {

UiSystem::UiSystem(World& world) : world_(world), pictures_(world) {
  world_.provide<UiSystem>(this);
  world_.addSystem(*this);
  for (Canvas* c : world_.findObjectsOfType<Canvas>())
    if (c->isActiveAndEnabled()) addCanvas(*c);
}

UiSystem::~UiSystem() {
  world_.removeSystem(*this);
  // Another UiSystem may have taken over the service since; only our own entry is withdrawn.
  if (world_.service<UiSystem>() == this) world_.provide<UiSystem>(nullptr);
}

void UiSystem::addCanvas(Canvas& canvas) {
  // The search keeps a canvas from being listed, and so laid out, twice if it is added again.
  if (std::find(canvases_.begin(), canvases_.end(), &canvas) == canvases_.end()) canvases_.push_back(&canvas);
  stale_ = true;
}

void UiSystem::removeCanvas(Canvas& canvas) {
  canvases_.erase(std::remove(canvases_.begin(), canvases_.end(), &canvas), canvases_.end());
  stale_ = true;
}

Vec2 UiSystem::screenSize() const {
  const Screen* s = world_.service<Screen>();
  const Screen fallback;
  const Screen& screen = s ? *s : fallback;
  return {static_cast<float>(screen.width), static_cast<float>(screen.height)};
}

const UiLayout& UiSystem::layout() {
  layout_.build(canvases_, screenSize());
  stale_ = false;
  layoutFrame_ = world_.time().frameCount;
  return layout_;
}

const UiLayout& UiSystem::currentLayout() {
  if (stale_ || layoutFrame_ != world_.time().frameCount) return layout();
  return layout_;
}

Font& UiSystem::font() {
  if (!font_) font_ = Font::openDefault(fontPath_);
  return *font_;
}

// Dropping the font makes the next font() call open the new path; references obtained earlier no
// longer hold.
void UiSystem::setFontPath(std::string path) {
  fontPath_ = std::move(path);
  font_.reset();
}

void UiSystem::setFont(std::unique_ptr<Font> font) {
  font_ = std::move(font);
}

void UiSystem::buildQuadsOnce() {
  quads_.clear();
  UiBuildContext context{*this};
  for (const UiElement& e : layout_.elements())
    if (e.graphic && e.graphic->isActiveAndEnabled()) e.graphic->buildQuads(e, context, quads_);
}

const UiQuadList& UiSystem::buildQuads() {
  layout();
  // The font may be opened during the pass itself; its atlas is then compared with 1.
  const unsigned shape = font_ ? font_->atlas().shapeVersion() : 1;
  buildQuadsOnce();
  // Glyph texture coordinates are fractions of the atlas size: if the atlas grew or started
  // afresh while the frame's glyphs went in, the earlier ones point at the wrong place.
  if (font_ && font_->atlas().shapeVersion() != shape) buildQuadsOnce();
  return quads_;
}

void UiSystem::draw(World& world) {
  buildQuads();
  if (auto* list = world.service<UiDrawList>()) drawList_.fill(*list, *this);
}

}  // namespace dl
