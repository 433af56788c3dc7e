/*
 * Draws the world once per frame and publishes the services that drawing needs. The constructor
 * picks a back-end, takes in components that are already live and then joins the world's frame.
 * drawFrame gathers a FrameInputs, lets the builder turn it into packet_ and stats_, and hands the
 * packet to the back-end; queued screenshots are read back after that. An open window's GL context
 * is made current before the back-end is created, drawn with, read or destroyed. The world must
 * outlive the renderer, because the destructor withdraws the services from it.
 */
#include "engine/render/Renderer.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/data/Resources.h"
#include "engine/platform/InputEvents.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/MinimapMarker.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/TrailRenderer.h"

namespace dl {

Renderer::Renderer(World& world, RendererOptions options)
    : world_(world),
      window_(options.window),
      screenshotFolder_(std::move(options.screenshotFolder)),
      meshes_(options.resources ? options.resources : world.service<Resources>()) {
  if (window_ && window_->isOpen()) {
    window_->makeCurrent();
    std::string why;
    backend_ = makeGlBackend(why);
    if (!backend_) log::error("renderer: cannot draw with OpenGL ({}); drawing nothing", why);
  }
  // Reached without an open window and also when OpenGL could not be set up, so backend_ is never
  // null from here on.
  if (!backend_) backend_ = makeNullBackend();

  // A list the world already provides is shared. ownUi_ and ownLines_ are filled only when there
  // was none, which also tells the destructor which services it has to withdraw.
  ui_ = world.service<UiDrawList>();
  if (!ui_) {
    ownUi_ = std::make_unique<UiDrawList>();
    ui_ = ownUi_.get();
    world.provide<UiDrawList>(ui_);
  }
  ui_->setResources(options.resources ? options.resources : world.service<Resources>());
  lines_ = world.service<DebugLines>();
  if (!lines_) {
    ownLines_ = std::make_unique<DebugLines>();
    lines_ = ownLines_.get();
    world.provide<DebugLines>(lines_);
  }
  world.provide<Renderer>(this);
  world.provide<RenderRegistry>(&registry_);
  world.provide<MeshLibrary>(&meshes_);
  adoptLiveComponents();
  // The active scene may have loaded before this system could hear of it, so its look is read here
  // rather than in sceneLoaded.
  applySceneSettings(world.activeScene());
  // Joined last, so that a frame or scene callback finds the back-end, services and settings in
  // place.
  world.addSystem(*this);
}

Renderer::~Renderer() {
  // Leaving the frame first means the world no longer calls into a renderer that is being taken
  // apart.
  world_.removeSystem(*this);
  world_.provide<Renderer>(nullptr);
  world_.provide<RenderRegistry>(nullptr);
  world_.provide<MeshLibrary>(nullptr);
  if (ownUi_) world_.provide<UiDrawList>(nullptr);
  if (ownLines_) world_.provide<DebugLines>(nullptr);
  // GL objects are freed in the context they were made in; if that window closed first, they
  // are gone with it.
  if (window_ && window_->isOpen())
    window_->makeCurrent();
  else if (window_)
    backend_->contextLost();
  backend_.reset();
}

bool Renderer::headless() const {
  return backend_->headless();
}

const char* Renderer::backendName() const {
  return backend_->name();
}

void Renderer::adoptLiveComponents() {
  // Components that went live before the renderer existed.
  auto adopt = [&](auto* sample) {
    using T = std::remove_pointer_t<decltype(sample)>;
    for (T* c : world_.findObjectsOfType<T>())
      if (c->isActiveAndEnabled()) registry_.add(*c);
  };
  // The null pointers only carry a type to the generic lambda through decltype; they are never
  // dereferenced.
  adopt(static_cast<Camera*>(nullptr));
  adopt(static_cast<Light*>(nullptr));
  adopt(static_cast<MeshRenderer*>(nullptr));
  adopt(static_cast<ParticleSystem*>(nullptr));
  adopt(static_cast<TrailRenderer*>(nullptr));
  adopt(static_cast<MinimapMarker*>(nullptr));
}

void Renderer::applySceneSettings(const Scene& scene) {
  settings_ = RenderSettings::fromSceneSettings(scene.settings(), "scene '" + scene.name() + "'");
  // The scene's own fog is remembered even while fog is switched off, so switching it on later
  // restores the new scene's mode and not the previous one's.
  sceneFog_ = settings_.fogMode;
  if (!fogEnabled_) settings_.fogMode = FogMode::None;
}

void Renderer::setFogEnabled(bool on) {
  // Without this return, switching off twice would save None over the remembered mode, and the
  // scene's fog could not come back.
  if (on == fogEnabled_) return;
  if (!on) sceneFog_ = settings_.fogMode;
  settings_.fogMode = on ? sceneFog_ : FogMode::None;
  fogEnabled_ = on;
}

void Renderer::sceneLoaded(World&, Scene& scene) {
  if (scene.kind() == Scene::Kind::Regular) applySceneSettings(scene);
}

void Renderer::objectDestroyed(World&, SceneObject& object) {
  // Normally onDisable has already unregistered them; objects freed without callbacks have not.
  for (const auto& c : object.components()) {
    // Works by the component's real type. A component that has already left the registry is
    // ignored by remove, so the usual case costs only the casts.
    if (auto* m = dynamic_cast<MeshRenderer*>(c.get()))
      registry_.remove(*m);
    else if (auto* cam = dynamic_cast<Camera*>(c.get()))
      registry_.remove(*cam);
    else if (auto* l = dynamic_cast<Light*>(c.get()))
      registry_.remove(*l);
    else if (auto* p = dynamic_cast<ParticleSystem*>(c.get()))
      registry_.remove(*p);
    else if (auto* t = dynamic_cast<TrailRenderer*>(c.get()))
      registry_.remove(*t);
    else if (auto* mm = dynamic_cast<MinimapMarker*>(c.get()))
      registry_.remove(*mm);
  }
}

void Renderer::setRenderScale(float scale) {
  renderScale_ = std::clamp(scale, kMinRenderScale, 1.0f);
  governor_.maxScale = renderScale_;
  autoScaleValue_ = std::min(autoScaleValue_, renderScale_);
}

void Renderer::setAutoRenderScale(bool on, float budgetSeconds) {
  // Only the change from off to on starts afresh from the set scale with an empty window. A call
  // while it is already on just replaces the budget.
  if (on && !autoScale_) {
    autoScaleValue_ = renderScale_;
    // Zero means there is no previous frame to measure from, so the time spent with the mode off
    // is not counted as one very long frame.
    lastFrameNs_ = 0;
    governor_ = RenderScaleGovernor{};
    governor_.maxScale = renderScale_;
    governor_.minScale = std::min(governor_.minScale, renderScale_);
  }
  governor_.budgetSeconds = budgetSeconds > 0.0f ? budgetSeconds : 1.0f / 60.0f;
  autoScale_ = on;
}

void Renderer::draw(World&) {
  drawFrame();
}

void Renderer::setCameraPose(const Vec3& position, const Quat& rotation) {
  poseOverride_ = true;
  posePosition_ = position;
  poseRotation_ = rotation;
}

void Renderer::drawFrame() {
  const auto started = std::chrono::steady_clock::now();
  // Written again for every frame and before the packet is built, so it overrides whatever the
  // game did to the camera since the last one.
  if (poseOverride_) {
    if (Camera* main = Camera::main(world_)) {
      main->transform().setPosition(posePosition_);
      main->transform().setRotation(poseRotation_);
    }
  }
  FrameInputs in;
  in.registry = &registry_;
  in.meshes = &meshes_;
  in.settings = &settings_;
  in.lines = lines_;
  in.ui = drawUi_ ? ui_ : nullptr;
  if (window_ && window_->isOpen()) {
    in.width = window_->screen().width;
    in.height = window_->screen().height;
  } else if (const Screen* s = world_.service<Screen>()) {
    in.width = s->width;
    in.height = s->height;
  }
  in.time = static_cast<float>(world_.time().time);
  if (autoScale_) {
    // Measures from one drawn frame to the next, so game logic and waiting count too, unlike
    // lastDrawSeconds_. Two frames 20 ms apart give the governor 0.02.
    const std::int64_t now = std::chrono::duration_cast<std::chrono::nanoseconds>(
                                 std::chrono::steady_clock::now().time_since_epoch())
                                 .count();
    if (lastFrameNs_ != 0)
      autoScaleValue_ = governor_.update(static_cast<float>(static_cast<double>(now - lastFrameNs_) * 1e-9),
                                         autoScaleValue_);
    lastFrameNs_ = now;
  }
  in.renderScale = effectiveRenderScale();
  in.referencePath = referencePath_;
  // The packet and counts are made before the back-end is involved, which is why stats_ is filled
  // in headless runs as well.
  stats_ = builder_.build(in, packet_);
  if (window_ && window_->isOpen())
    window_->makeCurrent();
  else if (window_)
    backend_->contextLost();  // closed under us: keep counting, draw nothing
  backend_->drawFrame(packet_);
  lastDrawSeconds_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  // Set before the pending screenshots are written, because capture refuses until a frame has been
  // drawn.
  drewFrame_ = true;
  if (window_ && window_->takeScreenshotRequest()) pendingShots_.push_back(nextScreenshotName());
  writePendingScreenshots();
  // Ages the lines after they were drawn, so one added this frame is seen before its time starts
  // to run down.
  lines_->age(static_cast<float>(world_.time().unscaledDeltaTime));
}

std::string Renderer::nextScreenshotName() const {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  // The counter keeps two pictures taken within the same second from sharing a name; the first one
  // gets 1.
  return screenshotFolder_ + "/dustline-" + stamp + "-" + std::to_string(++shotCounter_) + ".png";
}

void Renderer::screenshot(const std::string& path) {
  pendingShots_.push_back(path);
}

void Renderer::writePendingScreenshots() {
  if (pendingShots_.empty()) return;
  for (const std::string& path : pendingShots_) saveScreenshot(path);
  // Cleared whether or not the saves succeeded: a failed picture is logged once and not tried
  // again on later frames.
  pendingShots_.clear();
}

bool Renderer::capture(RgbaImage& out) {
  if (!drewFrame_) return false;
  if (window_ && window_->isOpen()) window_->makeCurrent();
  return backend_->readFrame(out);
}

bool Renderer::saveScreenshot(const std::string& path) {
  RgbaImage p;
  if (!capture(p)) {
    log::error("screenshot {}: no picture ({})", path,
               headless() ? "headless run, nothing is drawn" : "nothing drawn yet");
    return false;
  }
  if (!savePng(p, path)) return false;
  log::info("screenshot {}: {}x{}", path, p.width, p.height);
  return true;
}

}  // namespace dl
