/*
 * Turns an element's rectangle, colour and sprite into textured quads. buildQuads first resolves
 * the sprite through lookUp, which also caches the picture size that both aspect modes read, so
 * the lookup has to come before them. It may then shrink the rectangle to the picture's shape, and
 * finally takes one path: a cropped quad, a partial bar, a clock sweep or a plain full quad.
 * Texture v runs downward while rectangle y runs upward, so each path flips one against the other.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace dl {

DL_REGISTER_COMPONENT(Image, Graphic) {
  t.field("sprite", &Image::sprite);
  t.field("fillAmount", &Image::fillAmount);
  t.field("imageType", &Image::imageType);
  t.field("fillMethod", &Image::fillMethod);
  t.field("fillOrigin", &Image::fillOrigin);
  t.field("fillClockwise", &Image::fillClockwise);
  t.field("preserveAspect", &Image::preserveAspect);
  t.field("cover", &Image::cover);
  t.message("setNativeSize", &Image::setNativeSizeMessage);
}

namespace {

constexpr float kPi = 3.14159265358979f;

// A point on the edge of the square [-1,1]^2 in the direction `degrees` clockwise from up.
Vec2 squareEdge(float degrees) {
  const float r = degrees * kPi / 180.0f;
  const Vec2 d{std::sin(r), std::cos(r)};
  // Dividing by the larger component pushes the unit direction out to the square: 45 degrees gives
  // (1, 1), 90 gives (1, 0). Sine and cosine are never both zero, so the divisor isn't either.
  return d / std::max(std::abs(d.x), std::abs(d.y));
}

}  // namespace

// Handler for the registered message; it drops the result, so a sender isn't told when nothing was
// resized.
void Image::setNativeSizeMessage() {
  setNativeSize();
}

bool Image::setNativeSize() {
  auto* rt = getComponent<RectTransform>();
  auto* ui = world().service<UiSystem>();
  if (!rt || !ui || sprite.empty()) return false;
  const Picture* p = ui->pictures().find(sprite);
  if (!p) return false;
  rt->setSizeDelta({static_cast<float>(p->width), static_cast<float>(p->height)});
  return true;
}

int Image::lookUp(UiBuildContext& context) {
  // Leaves the cache alone, so pictureSize_ may still describe an earlier sprite; buildQuads
  // checks for the white texture before using it.
  if (sprite.empty()) return kUiWhiteTexture;
  // A sprite that failed is asked for again each frame: a host may add it later.
  if (texture_ < 0 || loadedSprite_ != sprite) {
    texture_ = context.ui.pictures().texture(sprite);
    loadedSprite_ = sprite;
    const Picture* p = texture_ < 0 ? nullptr : context.ui.pictures().find(sprite);
    pictureSize_ = p ? Vec2(static_cast<float>(p->width), static_cast<float>(p->height)) : Vec2(0.0f);
  }
  return texture_ < 0 ? kUiWhiteTexture : texture_;
}

void Image::buildQuads(const UiElement& e, UiBuildContext& context, UiQuadList& out) {
  const Color c = drawColor(e.alpha);
  // Returns before the lookup, so an invisible image doesn't ask for its texture.
  if (c.a <= 0.0f) return;
  const int tex = lookUp(context);
  Rect r = e.rect;
  if (preserveAspect && tex != kUiWhiteTexture && pictureSize_.x > 0.0f && pictureSize_.y > 0.0f &&
      !r.empty()) {
    const float s = std::min(r.width / pictureSize_.x, r.height / pictureSize_.y);
    const Vec2 fit = pictureSize_ * s;
    const Vec2 pivot = e.rectTransform ? e.rectTransform->pivot : Vec2(0.5f);
    // The pivot shares out the spare room: a square picture in a 200 x 100 rectangle becomes 100 x
    // 100, and pivot x 0.5 moves it 50 to the right.
    const Vec2 min = r.min() + (r.size() - fit) * pivot;
    r = {min.x, min.y, fit.x, fit.y};
  }
  if (r.empty()) return;
  if (cover && !preserveAspect && imageType == Type::Simple && tex != kUiWhiteTexture &&
      pictureSize_.x > 0.0f && pictureSize_.y > 0.0f) {
    // The picture scaled to the larger of the two fits; the part the rectangle shows, in UV.
    const float s = std::max(r.width / pictureSize_.x, r.height / pictureSize_.y);
    // Fraction of the picture left visible on each axis. A 100 x 100 picture over 200 x 100 has s
    // = 2 and shows (1, 0.5); with a centred pivot v then runs from 0.25 to 0.75.
    const Vec2 shown{r.width / (pictureSize_.x * s), r.height / (pictureSize_.y * s)};
    const Vec2 pivot = e.rectTransform ? e.rectTransform->pivot : Vec2(0.5f);
    const float u0 = (1.0f - shown.x) * pivot.x;
    const float vBottom = 1.0f - (1.0f - shown.y) * pivot.y;  // uv runs top-down, the rectangle bottom-up
    out.addRect(r, {u0, vBottom - shown.y}, {u0 + shown.x, vBottom}, c, tex, e.clipped ? &e.clip : nullptr);
    return;
  }
  if (imageType == Type::Filled) {
    if (fillMethod == FillMethod::Radial360)
      buildRadial(r, c, tex, e, out);
    else
      buildFilled(r, c, tex, e, out);
    return;
  }
  out.addRect(r, {0.0f, 0.0f}, {1.0f, 1.0f}, c, tex, e.clipped ? &e.clip : nullptr);
}

void Image::buildFilled(const Rect& r, const Color& c, int tex, const UiElement& e, UiQuadList& out) const {
  const float amount = clampf(fillAmount, 0.0f, 1.0f);
  if (amount <= 0.0f) return;
  Rect part = r;
  Vec2 uv0{0.0f, 0.0f};  // top-left
  Vec2 uv1{1.0f, 1.0f};  // bottom-right
  if (fillMethod == FillMethod::Horizontal) {
    // Rectangle and UV shrink by the same fraction, so the picture is cut rather than squeezed. At
    // 0.25 from the right, a 200 wide bar keeps its last 50 units and u from 0.75 to 1.
    part.width = r.width * amount;
    if (fillOrigin == 1) {
      part.x = r.right() - part.width;
      uv0.x = 1.0f - amount;
    } else {
      uv1.x = amount;
    }
  } else {
    part.height = r.height * amount;
    if (fillOrigin == 1) {
      part.y = r.top() - part.height;
      uv1.y = amount;
    } else {
      uv0.y = 1.0f - amount;
    }
  }
  out.addRect(part, uv0, uv1, c, tex, e.clipped ? &e.clip : nullptr);
}

void Image::buildRadial(const Rect& r, const Color& c, int tex, const UiElement& e, UiQuadList& out) const {
  const float sweep = clampf(fillAmount, 0.0f, 1.0f) * 360.0f;
  if (sweep <= 0.0f) return;
  const float start = 90.0f * static_cast<float>(std::clamp(fillOrigin, 0, 3));
  const float turn = fillClockwise ? 1.0f : -1.0f;
  const Vec2 center = r.center();
  const Vec2 half = r.size() * 0.5f;
  const auto corner = [&](Vec2 n) {
    return UiVertex{center + n * half, {0.5f + 0.5f * n.x, 0.5f - 0.5f * n.y}};
  };
  const auto edge = [&](float along) { return corner(squareEdge(start + turn * along)); };
  // One quad per quarter: the centre, the quarter's first edge point, its corner once the
  // sweep passes it, and where the sweep ends (a triangle repeats a point). Corners go
  // counter-clockwise whichever way the sweep turns.
  for (int q = 0; q < 4; ++q) {
    const float a0 = 90.0f * static_cast<float>(q);
    const float a1 = std::min(sweep, a0 + 90.0f);
    // A sweep of 100 degrees gives quarters 0 to 90 and 90 to 100, then stops here.
    if (a1 <= a0) break;
    const UiVertex first = edge(a0);
    const UiVertex last = edge(a1);
    // The square's corner lies 45 degrees into each quarter, since start is a multiple of 90. A
    // shorter part repeats its end point instead.
    const UiVertex middle = a1 > a0 + 45.0f ? edge(a0 + 45.0f) : last;
    UiQuad quad;
    quad.corners[0] = corner({0.0f, 0.0f});
    quad.corners[1] = fillClockwise ? last : first;
    quad.corners[2] = middle;
    quad.corners[3] = fillClockwise ? first : last;
    quad.color = c;
    quad.texture = tex;
    quad.clipped = e.clipped;
    quad.clip = e.clip;
    out.add(quad);
  }
}

}  // namespace dl
