#include "engine/app/Application.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "engine/anim/AnimTypes.h"
#include "engine/anim/Animations.h"
#include "engine/app/BenchCameraPath.h"
#include "engine/app/ContentDirs.h"
#include "engine/app/DataDir.h"
#include "engine/app/DemoNotice.h"
#include "engine/app/DesktopHost.h"
#include "engine/app/EngineCommands.h"
#include "engine/app/FpsOverlay.h"
#include "engine/app/FrameTimes.h"
#include "engine/app/HostOverlay.h"
#include "engine/app/SceneWorldSetup.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/AudioTypes.h"
#include "engine/console/Console.h"
#include "engine/console/ScriptRunner.h"
#include "engine/core/Log.h"
#include "engine/core/PictureRegistry.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/data/DataTypes.h"
#include "engine/data/Resources.h"
#include "engine/input/Input.h"
#include "engine/input/InputCommands.h"
#include "engine/input/InputDevices.h"
#include "engine/input/InputTypes.h"
#include "engine/input/TouchControlManager.h"
#include "engine/nav/NavSystem.h"
#include "engine/nav/NavTypes.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/DeviceClock.h"
#include "engine/platform/DeviceLanguage.h"
#include "engine/platform/HostBridge.h"
#include "engine/platform/InputEvents.h"
#include "engine/platform/Window.h"
#include "engine/prefs/PrefStore.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Renderer.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiPictures.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiTypes.h"

namespace dl {

// Members are destroyed bottom-up: every system goes before the world it joined.
struct Application::Services {
  World world;
  PlatformEventQueue events;
  Screen screen;
  Window window;
  DeviceClock clock = DeviceClock::real();
  DeviceInfo device;
  std::unique_ptr<PrefStore> prefs;
  std::unique_ptr<Resources> resources;
  Console console;
  std::unique_ptr<HostBridge> host;
  ScriptedHost scriptedHost;
  std::unique_ptr<PhysicsWorld> physics;
  std::unique_ptr<NavSystem> nav;
  std::unique_ptr<SceneWorldSetup> sceneSetup;
  std::unique_ptr<AudioSystem> audio;
  std::unique_ptr<UiSystem> ui;
  std::unique_ptr<EventSystem> uiEvents;
  std::unique_ptr<UiPictures> pictures;
  std::unique_ptr<Input> input;
  std::unique_ptr<InputDevices> devices;
  std::unique_ptr<TouchControlManager> touchControls;
  std::unique_ptr<Animations> animations;
  std::unique_ptr<Tweens> tweens;
  // The window's host: answers from local files and draws its overlay (gone before the bridge).
  std::unique_ptr<DesktopHost> desktopHost;
  std::unique_ptr<HostOverlay> overlay;
  std::unique_ptr<FpsOverlay> fps;
  std::unique_ptr<Renderer> renderer;
  std::unique_ptr<BenchCameraPath> benchPath;  // holds the renderer: goes before it
  FrameTimes frameTimes;
};

Application::Application(Options options) : options_(std::move(options)), s_(std::make_unique<Services>()) {
  if (!options_.verbose) log::setConsoleLevel(log::Level::Warn);
  if (options_.verbose) log::setConsoleLevel(log::Level::Debug);

  std::string why;
  if (auto dir = resolveDataDir(options_.dataDir, why)) {
    dataDir_ = *dir;
    log::addFileSink(dataDir_ + "/dustline.log");
  } else {
    log::error("no data directory ({}); progress will not be kept", why);
  }
  const std::string prefsFile = dataDir_.empty() ? "" : dataDir_ + "/prefs.db";
  if (options_.freshData && !prefsFile.empty()) {
    std::error_code ec;
    std::filesystem::remove(prefsFile, ec);
    std::filesystem::remove(prefsFile + "-journal", ec);
    std::filesystem::remove(prefsFile + "-wal", ec);
  }
  s_->prefs = std::make_unique<PrefStore>(prefsFile);

  // Headless runs drive the device clock from the virtual clock, starting at the real time.
  if (options_.headless) s_->clock = DeviceClock::virtualAt(DeviceClock::real().now());
  s_->device.language = options_.lang == "zh"   ? SystemLanguage::Chinese
                        : options_.lang == "en" ? SystemLanguage::English
                                                : languageFromEnvironment();
  const std::uint64_t seed = options_.seed.value_or(static_cast<std::uint64_t>(DeviceClock::real().now()));
  Random::seed(seed);

  World& w = s_->world;
  w.provide<DeviceClock>(&s_->clock);
  w.provide<DeviceInfo>(&s_->device);
  w.provide<PrefStore>(s_->prefs.get());
  w.provide<Console>(&s_->console);
  registerDataTypes();
  registerUiTypes();
  registerAudioTypes();
  registerRenderTypes();
  registerInputTypes();
  registerAnimTypes();
  registerPhysicsTypes();
  registerNavTypes();

  // Found beside the program, never at a path of the machine that built it.
  const ContentDirs content =
      findContentDirs(options_.assetDir, std::getenv("DUSTLINE_ASSETS"), executableDir());
  s_->resources = std::make_unique<Resources>(w, content.assets);
  w.setSceneSource(s_->resources.get());
  if (!content.generated.empty()) s_->resources->addResourceFolder(content.generated + "/resources");
  if (!s_->resources->loadBuildOrder()) {
    log::error("cannot start: assets at '{}' have no readable build order", s_->resources->assetDir());
    return;
  }
  s_->console.setSink([](std::string_view line, Console::LineKind kind) {
    std::FILE* out = kind == Console::LineKind::Error ? stderr : stdout;
    std::fwrite(line.data(), 1, line.size(), out);
    std::fputc('\n', out);
    std::fflush(out);
  });
  s_->screen.width = options_.width;
  s_->screen.height = options_.height;
  w.provide<PlatformEventQueue>(&s_->events);
  w.provide<Screen>(&s_->screen);
  if (!options_.headless) {
    WindowOptions wo;
    wo.width = options_.width;
    wo.height = options_.height;
    wo.fullscreen = options_.fullscreen;
    if (s_->window.open(wo))
      s_->window.attach(w);
    else
      log::warn("no window ({}); running headless", s_->window.lastError());
  }
  s_->physics = std::make_unique<PhysicsWorld>(w);
  s_->nav = std::make_unique<NavSystem>(w);
  s_->sceneSetup = std::make_unique<SceneWorldSetup>(w, *s_->physics, *s_->nav,
                                                     dataDir_.empty() ? "" : dataDir_ + "/navcache");
  s_->audio = AudioSystem::create(w, s_->window.isOpen() ? AudioBackend::Device : AudioBackend::Null);
  // Order matters: UI layout and events, then input, then drawing (which reads the UI's list).
  s_->ui = std::make_unique<UiSystem>(w);
  if (!options_.font.empty()) s_->ui->setFontPath(options_.font);
  s_->uiEvents = std::make_unique<EventSystem>(w, *s_->ui);
  s_->pictures = std::make_unique<UiPictures>(*s_->ui);
  w.provide<PictureRegistry>(s_->pictures.get());
  s_->input = std::make_unique<Input>(w);
  s_->devices = std::make_unique<InputDevices>(w, *s_->input);
  s_->touchControls = std::make_unique<TouchControlManager>(w);
  s_->animations = std::make_unique<Animations>(w);
  s_->tweens = std::make_unique<Tweens>(w);
  RendererOptions ro;
  ro.window = s_->window.isOpen() ? &s_->window : nullptr;
  ro.resources = s_->resources.get();
  ro.screenshotFolder = dataDir_.empty() ? "screenshots" : dataDir_ + "/screenshots";
  s_->renderer = std::make_unique<Renderer>(w, ro);
  // Read-only users (a settings screen showing the scale in effect) find it like any service.
  w.provide<Renderer>(s_->renderer.get());
  registerEngineCommands(s_->console, w, *s_->prefs, s_->clock);
  s_->benchPath = std::make_unique<BenchCameraPath>(w, *s_->renderer);
  registerRenderCommands(s_->console, *s_->renderer, s_->window.isOpen() ? &s_->window : nullptr, *s_->prefs,
                         s_->frameTimes, *s_->benchPath);
  // A window run has the desktop host and its overlay; headless runs keep the scripted host, so
  // scenario scripts choose every reply. The console's host commands work with either.
  s_->host = std::make_unique<HostBridge>(w);
  if (s_->window.isOpen()) {
    s_->desktopHost = std::make_unique<DesktopHost>(*s_->host, dataDir_);
    s_->overlay = std::make_unique<HostOverlay>(w);
    s_->desktopHost->setFrontEnd(s_->overlay.get());
    s_->desktopHost->setQuitHandler([this] { requestQuit(); });
    s_->host->setTransport(s_->desktopHost.get());
  } else {
    s_->host->setTransport(&s_->scriptedHost);
  }
  registerHostCommands(s_->console, *s_->host);
  s_->fps = std::make_unique<FpsOverlay>(w);
  s_->fps->registerCommands(s_->console);
  registerInputCommands(s_->console, w);
  s_->sceneSetup->registerCommands(s_->console);
  s_->console.addCommand("screenshot", "screenshot FILE", "save a PNG of the next drawn frame",
                         [this](CommandCall& c) {
                           if (c.argc() != 1) return c.usageError();
                           if (s_->renderer->headless())
                             return CommandResult::failure("screenshot: no window in this run");
                           s_->renderer->screenshot(c.arg(0));
                           return CommandResult::success();
                         });
  w.addSceneLoadedListener(
      [](Scene& s) { log::info("scene loaded: {} (build index {})", s.name(), s.buildIndex()); });
  log::info("Dustline starting: seed {}, language {}, data in '{}'", seed,
            systemLanguageName(s_->device.language), dataDir_);
  ok_ = true;
}

// Defined here because Services is an incomplete type in the header, and unique_ptr needs the full
// type to delete it.
Application::~Application() = default;

World& Application::world() {
  return s_->world;
}
Console& Application::console() {
  return s_->console;
}
Resources& Application::resources() {
  return *s_->resources;
}
PrefStore& Application::prefs() {
  return *s_->prefs;
}
DeviceClock& Application::deviceClock() {
  return s_->clock;
}

void Application::step(double seconds) {
  s_->world.tick(seconds);
  tendPrefs();
  s_->clock.advance(seconds);
  s_->events.clear();
}

// Saves that found the file busy are retried here, off the game's own calls; what the player must
// know about the store is told once, on the overlay when there is one and always in the log.
void Application::tendPrefs() {
  PrefStore& prefs = *s_->prefs;
  prefs.retryPending();
  for (PrefStore::Notice n : prefs.takeNotices()) {
    const char* text = PrefStore::noticeText(n, s_->device.language == SystemLanguage::Chinese);
    log::info("prefs notice: {}", text);
    if (s_->overlay) s_->overlay->showToast(text, DesktopHost::kToastSeconds);
  }
}

// Script files take precedence over the demo option. A run that wanted a window but got none plays
// the demo if it has no scripts, and otherwise runs them headless. An explicit headless run
// without scripts goes to runHeadless(), which can read commands from standard input.
int Application::run() {
  if (!ok_) return 1;
  if (options_.demo && options_.exec.empty()) return runDemo();
  if (s_->window.isOpen()) return runWindow();
  if (!options_.headless && options_.exec.empty()) return runDemo();
  return runHeadless();
}

bool Application::loadScripts(ScriptRunner& runner) {
  // --scene goes first: the start-up scenes run, then the named scene opens.
  if (!options_.scene.empty()) runner.loadText("scene " + options_.scene, "--scene");
  // Files are queued in the order given, and the first unreadable one stops the start, so the
  // callers return 1 before running a frame.
  for (const std::string& file : options_.exec) {
    if (!runner.load(file)) {
      log::error("cannot read script '{}'", file);
      return false;
    }
  }
  return true;
}

int Application::runWindow() {
  World& w = s_->world;
  if (!w.buildOrder().empty()) w.loadSceneNow(w.buildOrder().front());
  ScriptRunner runner(s_->console);
  if (!loadScripts(runner)) return 1;
  const bool scripted = !options_.exec.empty();
  const bool pumping = scripted || !options_.scene.empty();
  // Scripts in a window run on real frames; the loop ends with the script or the window.
  while (!s_->window.quitRequested()) {
    if (pumping) {
      runner.pump();
      if (scripted && runner.finished()) break;
    }
    s_->window.pumpEvents(s_->events);
    for (const PlatformEvent& e : s_->events.events())
      if (std::holds_alternative<QuitInput>(e)) s_->window.requestQuit();
    const double dt = s_->window.frameDelta();
    const auto tickStart = std::chrono::steady_clock::now();
    w.tick(dt);
    const auto tickEnd = std::chrono::steady_clock::now();
    s_->clock.advance(dt);
    s_->window.swap();
    const auto swapEnd = std::chrono::steady_clock::now();
    // The frame as the window paced it; the game is the tick less its draw step, the driver is
    // that draw step and the swap (where a software driver finishes rasterising).
    const double tick = std::chrono::duration<double>(tickEnd - tickStart).count();
    const double drawn = s_->renderer->lastDrawSeconds();
    s_->frameTimes.add(dt, std::max(0.0, tick - drawn),
                       drawn + std::chrono::duration<double>(swapEnd - tickEnd).count());
    s_->events.clear();
    if (quitRequested_) break;
  }
  return scripted ? runner.exitCode() : 0;
}

int Application::runHeadless() {
  // The start-up scene is loaded first, as the game would; a script can switch at once.
  if (!s_->world.buildOrder().empty()) s_->world.loadSceneNow(s_->world.buildOrder().front());
  ScriptRunner runner(s_->console);
  if (!loadScripts(runner)) return 1;
  // Standard input comes after the scene option and the script files. If it is switched off and
  // nothing else was loaded, the runner has no commands to run.
  if (!options_.noStdin) runner.appendStream(std::cin);
  while (true) {
    // Pumping before each step lets a waiting command test its condition once between frames, and
    // no extra frame runs after the last command.
    runner.pump();
    if (runner.finished()) break;
    step(options_.frameSeconds);
  }
  return runner.exitCode();
}

int Application::runDemo() {
  World& w = s_->world;
  std::vector<std::string> visited;
  w.addSceneLoadedListener([&](Scene& s) {
    visited.push_back(s.name());
    std::printf("demo: frame %lld, game time %.2f s: scene '%s' loaded\n",
                static_cast<long long>(w.time().frameCount), w.time().time, s.name().c_str());
  });
  // The start-up chain waits on the host's answers (the start screen's picture): without a
  // window the desktop host answers them, as a quick phone host would.
  if (!s_->desktopHost) {
    s_->desktopHost = std::make_unique<DesktopHost>(*s_->host, dataDir_);
    s_->desktopHost->setQuitHandler([this] { requestQuit(); });
    s_->host->setTransport(s_->desktopHost.get());
  }
  if (w.buildOrder().empty() || !w.loadSceneNow(w.buildOrder().front())) return 1;
  std::printf("demo: started in '%s'\n", w.activeSceneName().c_str());
  // Run until the start-up chain settles: 10 s of game time with no further scene change.
  double lastChange = 0.0;
  std::size_t scenes = visited.size();
  const int maxFrames = static_cast<int>(120.0 / options_.frameSeconds);
  for (int i = 0; i < maxFrames; ++i) {
    step(options_.frameSeconds);
    if (visited.size() != scenes) {
      scenes = visited.size();
      lastChange = w.time().unscaledTime;
    }
    if (w.time().unscaledTime - lastChange > 10.0) break;
  }
  // Then the demo match: a console script shipped with the assets plays a short match as a
  // player would, printing what the HUD shows.
  int code = 0;
  const std::filesystem::path match = std::filesystem::path(s_->resources->assetDir()) / "demo" / "match.cfg";
  if (std::filesystem::is_regular_file(match)) {
    ScriptRunner runner(s_->console);
    if (!runner.load(match)) return 1;
    while (true) {
      runner.pump();
      if (runner.finished()) break;
      step(options_.frameSeconds);
    }
    code = runner.exitCode();
  }
  std::string chain;
  for (const auto& v : visited) chain += (chain.empty() ? "" : " -> ") + v;
  std::printf("demo: %lld frames, %.1f s of game time, %zu live behaviours\n",
              static_cast<long long>(w.time().frameCount), w.time().time, w.liveBehaviourCount());
  std::printf("demo: scenes %s\n", chain.c_str());
  DemoSurroundings where;
  where.display = std::getenv("DISPLAY");
  where.waylandDisplay = std::getenv("WAYLAND_DISPLAY");
  if (!options_.headless) where.windowError = s_->window.lastError();
  where.playCommand = playCommandFor(executableDir());
  std::fputs(demoNotice(where).c_str(), stdout);
  return code;
}

}  // namespace dl
