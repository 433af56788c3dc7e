#pragma once
// Draws a mesh of the library at its object's pose with a simple material. Switching the
// component off (enabled = false) hides just this renderer.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/MeshLibrary.h"
#include "engine/render/Palette.h"

namespace dl {

enum class BlendMode : int { Opaque, Transparent, Additive };
// Procedural surface detail, laid out in world space on the face's dominant plane.
enum class SurfacePattern : int { None, Checker, Noise, Stripes };

class MeshRenderer : public Behaviour {
  DL_COMPONENT(MeshRenderer)
 public:
  std::string mesh = "box";             // library name; change it through setMesh
  Color color{1.0f, 1.0f, 1.0f, 1.0f};  // multiplies the mesh's colours; alpha for Transparent
  std::string paint;  // palette slot ("wall", "ground", ...) that tints the whole mesh; "" none
  BlendMode blend = BlendMode::Opaque;
  bool unlit = false;
  bool fog = true;
  SurfacePattern pattern = SurfacePattern::None;
  float patternScale = 1.0f;      // metres per cell or stripe
  float patternStrength = 0.25f;  // 0 invisible .. 1 black and white

  void setMesh(const std::string& name);
  // A mesh already in the library (generated at run time).
  void setMesh(MeshId id);
  void setPaint(const std::string& slotName);

  // Engine use: the library id of `mesh` and the paint slot, looked up once.
  MeshId resolvedMesh(MeshLibrary& library);
  PaletteSlot paintSlot() const { return paintSlot_; }

 protected:
  void onEnable() override;
  void onDisable() override;

 private:
  friend class RenderRegistry;
  static constexpr MeshId kUnresolved = -2;
  int renderSlot_ = -1;
  MeshId meshId_ = kUnresolved;
  PaletteSlot paintSlot_ = PaletteSlot::None;
  bool paintResolved_ = false;
};

}  // namespace dl
