#pragma once
// The corner map: a square window in a screen corner showing the world from above around a
// target (the player). North-up: world +Z points up the window and +X right, so the map never
// turns; an arrow at the centre turns with the target's yaw instead. Inside the window it draws
// the footprints of the scene's meshes flat in their top colours (lower ones first, so a roof
// covers the floor under it) and one shape per live MinimapMarker.
//
// It is a UI graphic rather than a drawing-module pass: the canvas already scales reference
// pixels to the screen, orders it under the panels drawn over the HUD and fades it with canvas
// groups, and its quads reach both back-ends through the UI draw list, where the null back-end
// counts them like any other UI. It reads the drawing module's registry for meshes and markers,
// so no frame searches the scene.
//
// The window sits in `corner` of the element's rectangle (the whole canvas when the object has
// no RectTransform), `margin` in from both edges. Markers beyond the window are pinned to its
// rim (clampToRim) or left out. Every buffer is kept between frames.
#include <array>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/Palette.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Rect.h"

namespace dl {

class MeshLibrary;
class MinimapMarker;
class SceneObject;

enum class MinimapCorner : int { TopLeft = 0, TopRight = 1, BottomLeft = 2, BottomRight = 3 };

// A marker as last drawn: its centre in screen pixels and its side.
struct MinimapBlip {
  const MinimapMarker* marker = nullptr;
  Vec2 center{0.0f};
  float size = 0.0f;
  bool clamped = false;  // pinned to the rim
};

class Minimap : public Graphic {
  DL_COMPONENT(Minimap)
 public:
  Minimap();

  SceneObject* target = nullptr;  // centred on; read at start (setTarget later)
  std::string targetTag;          // without a target: the first object with this tag at start
  bool shown = true;              // false: nothing is drawn
  MinimapCorner corner = MinimapCorner::TopRight;
  float size = 160.0f;        // side of the window, reference pixels
  Vec2 margin{16.0f, 16.0f};  // from the corner's side and top/bottom edge, reference pixels
  float radius = 30.0f;       // metres from the centre to the window's edge
  Color background{0.05f, 0.07f, 0.1f, 0.55f};
  Color borderColor{1.0f, 1.0f, 1.0f, 0.8f};
  float borderWidth = 2.0f;  // reference pixels, inside the window; 0 none
  bool drawGeometry = true;
  int geometryMask = -1;  // layers whose meshes are drawn
  float ceiling = 3.0f;   // meshes starting more than this far above the target are left out
  Color geometryTint{1.0f, 1.0f, 1.0f, 0.9f};  // multiplies the meshes' colours
  Color arrowColor{1.0f, 1.0f, 1.0f, 1.0f};
  Color arrowOutline{0.0f, 0.0f, 0.0f, 0.7f};  // a larger arrow behind it, for light ground
  float arrowSize = 16.0f;                     // reference pixels, tip to tail
  float markerSize = 8.0f;                     // reference pixels for a marker of size 1
  std::string dotSprite = "UI/Round";          // picture of a Dot marker; Square markers are plain
  bool clampToRim = true;

  void setShown(bool on) { shown = on; }
  bool isShown() const { return shown; }
  void setTarget(SceneObject* object);
  SceneObject* currentTarget() const { return target_.get(); }

  // Where a world point falls, in halves of the window from its centre: (0, 0) the centre,
  // (0, 1) the middle of the top edge. Height is ignored.
  static Vec2 project(const Vec3& world, const Vec3& center, float radius);
  // The window inside an element rectangle at `scale` screen pixels per reference pixel.
  Rect windowIn(const Rect& element, float scale) const;

  // What the last drawing held.
  const Rect& lastWindow() const { return window_; }
  const std::vector<MinimapBlip>& blips() const { return blips_; }
  int footprintCount() const { return footprintCount_; }
  Vec2 heading() const { return heading_; }  // unit, on the map: (0, 1) faces north

  void buildQuads(const UiElement& element, UiBuildContext& context, UiQuadList& out) override;

 protected:
  void onStart() override;

 private:
  struct Footprint {
    float top = 0.0f;
    int order = 0;  // gathering order: equal tops keep it, so nothing flickers
    Vec2 corners[4];
    Color color{1.0f};
  };
  // A mesh's colour seen from above, per palette slot, so a scene's palette applies exactly.
  struct TopColor {
    Vec3 fixed{0.0f};
    std::array<Vec3, kPaletteSize> bySlot{};
    float weight = 0.0f;
  };
  void gatherFootprints(const Vec3& center, const Rect& window, const Color& tint);
  void addMarkers(const Vec3& center, const Rect& window, float scale, const Color& tint, int texture,
                  bool dots, const Rect& clip, UiQuadList& out);
  void refreshTopColors(const MeshLibrary& meshes);
  Color topColor(int mesh, const Palette& palette) const;
  int dotTexture(UiBuildContext& context);

  Ref<SceneObject> target_;
  Rect window_;
  std::vector<Footprint> footprints_;
  std::vector<MinimapBlip> blips_;
  std::vector<TopColor> topColors_;
  unsigned meshVersion_ = 0;
  int meshCount_ = -1;
  int footprintCount_ = 0;
  Vec2 heading_{0.0f, 1.0f};
  std::string loadedSprite_;
  int dotTexture_ = -1;
};

}  // namespace dl
