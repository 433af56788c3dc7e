#pragma once
// The drawing system. In the frame's draw step it draws every camera's view (opaque meshes
// batched by mesh and drawn near to far, the sky where they left the far plane, debug lines, then
// blended meshes, particles and trails back to front), optionally at a fraction of the window's
// resolution, and then the UI draw list at full size. With an open window it draws through OpenGL; otherwise
// the null back-end counts what would have been drawn and makes no GL call.
//
// Services it provides while alive: Renderer, RenderRegistry, MeshLibrary, and a UiDrawList and
// DebugLines unless the world already has them. Create it after the world and destroy it first.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/render/DebugLines.h"
#include "engine/render/FrameBuilder.h"
#include "engine/render/FramePacket.h"
#include "engine/render/MeshLibrary.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/RenderScaleGovernor.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderStats.h"
#include "engine/render/RgbaImage.h"
#include "engine/render/UiDrawList.h"

namespace dl {

class RenderBackend;
class Resources;
class Window;

struct RendererOptions {
  Window* window = nullptr;                      // drawn into with OpenGL when open
  const Resources* resources = nullptr;          // meshes and UI pictures come from its folders
  std::string screenshotFolder = "screenshots";  // where F12 pictures go
};

class Renderer : public FrameSystem {
 public:
  // Joins the world's frame at once (and leaves it in the destructor).
  explicit Renderer(World& world, RendererOptions options = {});
  ~Renderer() override;
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  bool headless() const;
  const char* backendName() const;

  // The scene look. Scene loads set it from the scene's settings (sky, fog, ambient, palette).
  const RenderSettings& settings() const { return settings_; }
  void setSettings(const RenderSettings& settings) { settings_ = settings; }
  void applySceneSettings(const Scene& scene);

  // Screenshots. `screenshot` queues a PNG of the next drawn frame (the console command and
  // F12 use it); `saveScreenshot` writes the last drawn frame now. Both log the result; in a
  // headless run there is no picture and they fail with an error line.
  void screenshot(const std::string& path);
  bool saveScreenshot(const std::string& path);
  // The last drawn frame; false when headless or nothing was drawn yet.
  bool capture(RgbaImage& out);
  void setScreenshotFolder(std::string folder) { screenshotFolder_ = std::move(folder); }

  // The 3D views' resolution as a fraction of the window (clamped to kMinRenderScale..1), scaled
  // up before the overlay, which is always drawn at the window's full size.
  void setRenderScale(float scale);
  float renderScale() const { return renderScale_; }
  // Automatic scale: lowered a step while the frame time stays over `budgetSeconds`, raised a
  // step while there is room, never above the scale last set by hand.
  void setAutoRenderScale(bool on, float budgetSeconds = 1.0f / 60.0f);
  bool autoRenderScale() const { return autoScale_; }
  // The scale the views are drawn at now (the set one, or where the automatic mode has taken it).
  float effectiveRenderScale() const { return autoScale_ ? autoScaleValue_ : renderScale_; }
  // Debug switch: draw with the old frame path (sky first, no near-to-far order, lit per pixel),
  // the reference the picture tests compare the normal path against.
  void setReferencePath(bool on) { referencePath_ = on; }
  bool referencePath() const { return referencePath_; }

  // Benchmarks: the main camera is put at this pose before each frame is built (a fixed path
  // through a map, whatever the player does); clearCameraPose hands it back to the game.
  void setCameraPose(const Vec3& position, const Quat& rotation);
  void clearCameraPose() { poseOverride_ = false; }
  bool cameraPosed() const { return poseOverride_; }
  // Picture switches for map shots: the overlay (every UI quad) and the scene's fog can be left
  // out of the frame; the fog stays out across scene loads until switched back.
  void setDrawUi(bool on) { drawUi_ = on; }
  bool drawUi() const { return drawUi_; }
  void setFogEnabled(bool on);
  bool fogEnabled() const { return fogEnabled_; }
  // Real seconds the last drawFrame took: building the packet and handing it to the driver.
  double lastDrawSeconds() const { return lastDrawSeconds_; }

  // What the last frame drew.
  const RenderStats& stats() const { return stats_; }

  MeshLibrary& meshes() { return meshes_; }
  UiDrawList& ui() { return *ui_; }
  DebugLines& debugLines() { return *lines_; }
  RenderRegistry& registry() { return registry_; }

  // Draws one frame now (the frame's draw step calls it).
  void drawFrame();

  void draw(World& world) override;
  void sceneLoaded(World& world, Scene& scene) override;
  void objectDestroyed(World& world, SceneObject& object) override;

 private:
  void adoptLiveComponents();
  void writePendingScreenshots();
  std::string nextScreenshotName() const;

  World& world_;
  Window* window_;
  std::string screenshotFolder_;
  std::unique_ptr<RenderBackend> backend_;
  RenderRegistry registry_;
  MeshLibrary meshes_;
  std::unique_ptr<UiDrawList> ownUi_;
  std::unique_ptr<DebugLines> ownLines_;
  UiDrawList* ui_ = nullptr;
  DebugLines* lines_ = nullptr;
  RenderSettings settings_;
  FrameBuilder builder_;
  FramePacket packet_;
  RenderStats stats_;
  std::vector<std::string> pendingShots_;
  float renderScale_ = 1.0f;
  bool autoScale_ = false;
  float autoScaleValue_ = 1.0f;
  RenderScaleGovernor governor_;
  std::int64_t lastFrameNs_ = 0;  // steady clock at the last drawn frame (automatic scale)
  bool referencePath_ = false;
  bool poseOverride_ = false;
  bool drawUi_ = true;
  bool fogEnabled_ = true;
  FogMode sceneFog_ = FogMode::Linear;  // the scene's own fog while it is switched off
  Vec3 posePosition_{0.0f};
  Quat poseRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  double lastDrawSeconds_ = 0.0;
  bool drewFrame_ = false;
  mutable int shotCounter_ = 0;
};

}  // namespace dl
