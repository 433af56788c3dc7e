/*
 * Owns the SDL window and its OpenGL context, and turns SDL events into the engine's own input
 * events. open() starts the SDL subsystems, creates window and context and resets the per-window
 * state; close() undoes it and also cleans up after a failed open. Each frame, pumpEvents()
 * measures the frame time and fills the queue, and swap() shows the picture and sleeps to hold the
 * target rate. Size changes go through refreshSize(), which updates the pixel size, shares it with
 * the attached world and, given a queue, reports it.
 */
#include "engine/platform/Window.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Strings.h"
#include "engine/core/World.h"

namespace dl {

namespace {

// The same mask is used to start and to quit, which keeps SDL's reference counts balanced.
constexpr Uint32 kSubsystems = SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER;
// Retries after the first attempt; at 20 ms each they add about 200 ms of sleep at worst.
constexpr int kDisplayAttempts = 10;

// A variable that is set but empty counts as not set.
bool envSet(const char* name) {
  const char* v = std::getenv(name);
  return v && *v;
}

// Uses the layout's name for the key and falls back to the physical key's name when there is none.
// The result can still be empty, and pumpEvents() then drops the key.
std::string lowerKeyName(const SDL_Keysym& k) {
  std::string name = SDL_GetKeyName(k.sym);
  if (name.empty()) name = SDL_GetScancodeName(k.scancode);
  return toLower(name);
}

const char* mouseButtonKey(Uint8 button) {
  switch (button) {
    case SDL_BUTTON_LEFT:
      return "mouse left";
    case SDL_BUTTON_RIGHT:
      return "mouse right";
    case SDL_BUTTON_MIDDLE:
      return "mouse middle";
    case SDL_BUTTON_X1:
      return "mouse x1";
    case SDL_BUTTON_X2:
      return "mouse x2";
    default:
      return nullptr;
  }
}

// Read from the steady clock, so changing the system's date does not disturb frame times.
std::int64_t nowNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace

// State that lives only as long as one open window: open() makes a fresh one and close() destroys
// it, so flags and pads never carry over.
struct Window::Sdl {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  int pointsWidth = 1;  // window size in points
  int pointsHeight = 1;
  int reportedWidth = 0;  // drawable size last told to the queue
  int reportedHeight = 0;
  bool consumedReturn = false;  // the Return of an Alt+Enter: its release is ours too
  bool cancelPointer = false;   // pointer mode changed while the left button was down
  bool quitQueued = false;
  std::vector<SDL_GameController*> pads;

  // Mouse events come in points from the top-left corner; the engine wants pixels from the
  // bottom-left. With 1280x720 points on 2560x1440 pixels, (100, 20) becomes (200, 1400).
  // refreshSize() keeps both divisors at 1 or more.
  Vec2 toPixels(const Screen& s, float x, float y) const {
    return Vec2(x * static_cast<float>(s.width) / static_cast<float>(pointsWidth),
                (static_cast<float>(pointsHeight) - y) * static_cast<float>(s.height) /
                    static_cast<float>(pointsHeight));
  }
};

Window::Window() = default;

Window::~Window() {
  close();
}

bool Window::isOpen() const {
  return sdl_ && sdl_->window && sdl_->context;
}

// On failure the reason is left in lastError_ and no window remains, so the caller can carry on
// without one. An already open window is closed first.
bool Window::open(const WindowOptions& o) {
  close();
  // Only for use once sdl_ exists: close() returns early without it and would leave the SDL
  // subsystems running. Callers build the text with SDL_GetError() before the cleanup starts.
  auto fail = [&](const std::string& why) {
    lastError_ = why;
    log::error("window: {}; running without a window", why);
    close();
    return false;
  };
  // A display server that is there may still refuse a connection now and then (seen with
  // Xvfb in containers); a few quick retries beat falling back to no window.
  const bool displayConfigured = envSet("DISPLAY") || envSet("WAYLAND_DISPLAY");
  std::string driver;
  for (int attempt = 0;; ++attempt) {
    if (SDL_InitSubSystem(kSubsystems) != 0) {
      if (displayConfigured && attempt < kDisplayAttempts) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        continue;
      }
      // Nothing was started on this path, so there is nothing for close() to undo.
      lastError_ = std::string("cannot start SDL video (") + SDL_GetError() + ")";
      log::error("window: {}; running without a window", lastError_);
      return false;
    }
    driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    const bool offscreen = driver == "offscreen" || driver == "dummy";
    // An off-screen driver is accepted when no display is configured or the retries have run out;
    // otherwise SDL is shut down and started again.
    if (!offscreen || !displayConfigured || attempt >= kDisplayAttempts) break;
    SDL_QuitSubSystem(kSubsystems);  // the display did not answer: SDL fell back, try again
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  // From here on close() is responsible for quitting the subsystems.
  sdl_ = std::make_unique<Sdl>();
  // Without a display SDL falls back to drawing off screen: fine for a hidden window, but a
  // window nobody can see must not pass for a game window.
  if (!o.hidden && (driver == "offscreen" || driver == "dummy"))
    return fail("no display to open a window on (SDL found only its '" + driver + "' video driver)");
  // SDL reads these attributes when it creates the window and context, so they must be set before
  // both.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (o.resizable) flags |= SDL_WINDOW_RESIZABLE;
  flags |= o.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
  if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  sdl_->window = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  o.width > 0 ? o.width : 1280, o.height > 0 ? o.height : 720, flags);
  if (!sdl_->window) return fail(std::string("cannot create a window (") + SDL_GetError() + ")");
  sdl_->context = SDL_GL_CreateContext(sdl_->window);
  if (!sdl_->context) return fail(std::string("no OpenGL 3.3 core context (") + SDL_GetError() + ")");
  SDL_GL_MakeCurrent(sdl_->window, sdl_->context);
  fullscreen_ = o.fullscreen;
  quitRequested_ = false;
  screenshotRequested_ = false;
  mouseDown_ = false;
  // Zero marks that no pump has happened yet: the first one keeps the 1/60 s below instead of
  // measuring from an unrelated moment.
  lastPumpNs_ = 0;
  frameDelta_ = 1.0 / 60.0;
  // The swap interval applies to the current context, so this has to follow SDL_GL_MakeCurrent.
  setVsync(o.vsync);
  limiter_.setTargetFps(o.targetFps);
  refreshSize(nullptr);
  // The starting size counts as already reported, so the queue hears of a resize only once the
  // size differs from it.
  sdl_->reportedWidth = screen_.width;
  sdl_->reportedHeight = screen_.height;
  log::info("window: {}x{} points, {}x{} pixels (SDL video '{}')", sdl_->pointsWidth, sdl_->pointsHeight,
            screen_.width, screen_.height, SDL_GetCurrentVideoDriver());
  return true;
}

// Takes things down in reverse order: pads, context, window, then the subsystems they depend on.
// Handles a half-built state from a failed open, and does nothing when sdl_ is already null.
void Window::close() {
  if (!sdl_) return;
  if (pointerMode_ == PointerMode::Captured) SDL_SetRelativeMouseMode(SDL_FALSE);
  pointerMode_ = PointerMode::Free;
  for (SDL_GameController* pad : sdl_->pads) SDL_GameControllerClose(pad);
  if (sdl_->context) SDL_GL_DeleteContext(sdl_->context);
  if (sdl_->window) SDL_DestroyWindow(sdl_->window);
  sdl_.reset();
  // Subsystems are reference counted, so the audio module's use of SDL is left alone.
  SDL_QuitSubSystem(kSubsystems);
}

// Uses the world's own Screen if it has one and copies sizes into it; otherwise it lends the
// window's screen_, so this object must stay alive until detach().
void Window::attach(World& world) {
  detach();
  world_ = &world;
  world.provide<Window>(this);
  worldScreen_ = world.service<Screen>();
  if (!worldScreen_) {
    world.provide<Screen>(&screen_);
    worldScreen_ = &screen_;
    providedScreen_ = true;
  }
  publishScreen();
}

void Window::detach() {
  if (!world_) return;
  // Withdraws only services that still point here, so a replacement provided by someone else stays
  // in place.
  if (world_->service<Window>() == this) world_->provide<Window>(nullptr);
  if (providedScreen_ && world_->service<Screen>() == &screen_) world_->provide<Screen>(nullptr);
  world_ = nullptr;
  worldScreen_ = nullptr;
  providedScreen_ = false;
}

void Window::publishScreen() {
  // When the world uses screen_ itself there is nothing to copy.
  if (worldScreen_ && worldScreen_ != &screen_) *worldScreen_ = screen_;
}

// Without a queue the reported size stays as it was, so a later call with one still sends the
// resize. That is how setSize() and setFullscreen() get their change announced by the next size
// event.
void Window::refreshSize(PlatformEventQueue* queue) {
  if (!isOpen()) return;
  int w = 0, h = 0, pw = 0, ph = 0;
  SDL_GL_GetDrawableSize(sdl_->window, &w, &h);
  SDL_GetWindowSize(sdl_->window, &pw, &ph);
  // Sizes of zero are raised to 1, because the scale below and toPixels() divide by them.
  sdl_->pointsWidth = pw > 0 ? pw : 1;
  sdl_->pointsHeight = ph > 0 ? ph : 1;
  screen_.width = w > 0 ? w : 1;
  screen_.height = h > 0 ? h : 1;
  screen_.dpiScale = static_cast<float>(screen_.width) / static_cast<float>(sdl_->pointsWidth);
  publishScreen();
  if (queue && (screen_.width != sdl_->reportedWidth || screen_.height != sdl_->reportedHeight)) {
    sdl_->reportedWidth = screen_.width;
    sdl_->reportedHeight = screen_.height;
    queue->push(ScreenResizeInput{screen_.width, screen_.height});
  }
}

void Window::swap() {
  if (!isOpen()) return;
  SDL_GL_SwapWindow(sdl_->window);
  // The time is taken after the swap, so any wait for vsync counts as part of the frame and the
  // limiter sleeps only for what is left.
  const auto wait = limiter_.waitAfter(FrameLimiter::Clock::now());
  if (wait.count() > 0) std::this_thread::sleep_for(wait);
}

void Window::setVsync(bool on) {
  vsync_ = on;
  if (!isOpen()) return;
  // Adaptive sync first (tears only when late), plain vsync if the driver has no adaptive mode.
  if (on && SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
  if (!on) SDL_GL_SetSwapInterval(0);
}

void Window::setFullscreen(bool on) {
  fullscreen_ = on;
  if (!isOpen()) return;
  if (SDL_SetWindowFullscreen(sdl_->window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
    log::warn("window: fullscreen switch failed ({})", SDL_GetError());
  refreshSize(nullptr);
}

void Window::setPointerMode(PointerMode mode) {
  if (mode == pointerMode_) return;
  // There is no queue here, so the cancel is left for the next pump. Without it a press begun in
  // Free mode would never end: once captured, the button's release is sent as a key.
  if (mouseDown_ && sdl_) sdl_->cancelPointer = true;
  pointerMode_ = mode;
  if (isOpen() && SDL_SetRelativeMouseMode(mode == PointerMode::Captured ? SDL_TRUE : SDL_FALSE) != 0)
    log::warn("window: pointer capture unavailable ({})", SDL_GetError());
}

void Window::setTitle(const std::string& title) {
  if (isOpen()) SDL_SetWindowTitle(sdl_->window, title.c_str());
}

void Window::setSize(int width, int height) {
  if (!isOpen()) return;
  SDL_SetWindowSize(sdl_->window, width, height);
  refreshSize(nullptr);
}

// Reading the request clears it, so one F12 press gives one screenshot.
bool Window::takeScreenshotRequest() {
  const bool r = screenshotRequested_;
  screenshotRequested_ = false;
  return r;
}

void Window::makeCurrent() {
  if (isOpen()) SDL_GL_MakeCurrent(sdl_->window, sdl_->context);
}

void Window::pumpEvents(PlatformEventQueue& queue) {
  const std::int64_t now = nowNs();
  // A long stall is cut to a quarter of a second, so a 2 s hitch advances the frame by 0.25 s.
  if (lastPumpNs_ != 0) frameDelta_ = std::clamp(static_cast<double>(now - lastPumpNs_) * 1e-9, 0.0, 0.25);
  lastPumpNs_ = now;
  if (!isOpen()) return;
  Sdl& s = *sdl_;
  // Closing the last window makes SDL send both a close event and SDL_QUIT; this flag keeps it to
  // one QuitInput per pump.
  s.quitQueued = false;
  auto quit = [&] {
    quitRequested_ = true;
    if (!s.quitQueued) queue.push(QuitInput{});
    s.quitQueued = true;
  };
  auto pointer = [&](PointerPhase phase, const Vec2& at) {
    queue.push(PointerInput{PointerInput::kMousePointerId, phase, at});
  };
  // Comes before the new events, so the old touch ends before anything in the new mode is queued.
  if (s.cancelPointer) {
    s.cancelPointer = false;
    if (mouseDown_) pointer(PointerPhase::Canceled, Vec2(0.0f));
    mouseDown_ = false;
  }

  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        quit();
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
          quit();
        } else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                   e.window.event == SDL_WINDOWEVENT_RESIZED ||
                   e.window.event == SDL_WINDOWEVENT_DISPLAY_CHANGED) {
          refreshSize(&queue);
        } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST && mouseDown_) {
          // The release would go to another window: end the touch here.
          pointer(PointerPhase::Canceled, Vec2(0.0f));
          mouseDown_ = false;
        }
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        const bool down = e.type == SDL_KEYDOWN;
        const SDL_Keycode sym = e.key.keysym.sym;
        // Held keys repeat in SDL; only the first press and the release are passed on.
        if (e.key.repeat) break;
        // F11 and F12 belong to the window: both press and release are swallowed, so the game
        // never sees half a key stroke.
        if (sym == SDLK_F11) {
          if (down) toggleFullscreen();
          break;
        }
        if (sym == SDLK_F12) {
          if (down) screenshotRequested_ = true;
          break;
        }
        if (sym == SDLK_RETURN || sym == SDLK_KP_ENTER) {
          if (down && (e.key.keysym.mod & KMOD_ALT)) {
            s.consumedReturn = true;
            toggleFullscreen();
            break;
          }
          // Alt may be let go before Enter, so the release is recognised by the flag and not by
          // the modifier.
          if (!down && s.consumedReturn) {
            s.consumedReturn = false;
            break;
          }
        }
        const std::string name = lowerKeyName(e.key.keysym);
        if (!name.empty()) queue.push(KeyInput{name, down});
        break;
      }
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        if (e.button.which == SDL_TOUCH_MOUSEID) break;  // touches arrive as fingers already
        const bool down = e.type == SDL_MOUSEBUTTONDOWN;
        // The left button acts as a finger in Free mode; when captured it becomes the key "mouse
        // left", like the other buttons in either mode.
        if (pointerMode_ == PointerMode::Free && e.button.button == SDL_BUTTON_LEFT) {
          // Skips events that change nothing, such as the release of a press already canceled by
          // focus loss, so no Ended follows a Canceled.
          if (down == mouseDown_) break;
          mouseDown_ = down;
          pointer(down ? PointerPhase::Began : PointerPhase::Ended,
                  s.toPixels(screen_, static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
        } else if (const char* key = mouseButtonKey(e.button.button)) {
          queue.push(KeyInput{key, down});
        }
        break;
      }
      case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID) break;
        // Captured motion is relative, flipped to y up and scaled from points to pixels: yrel = -5
        // at a scale of 2 gives +10. In Free mode only a drag is reported; hovering sends nothing.
        if (pointerMode_ == PointerMode::Captured) {
          queue.push(
              MouseMotionInput{Vec2(static_cast<float>(e.motion.xrel), -static_cast<float>(e.motion.yrel)) *
                               screen_.dpiScale});
        } else if (mouseDown_) {
          pointer(PointerPhase::Moved,
                  s.toPixels(screen_, static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
        }
        break;
      case SDL_MOUSEWHEEL: {
        if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
        float y = e.wheel.preciseY;
        // With "natural" scrolling SDL reports the opposite sign; turning it back keeps + as away
        // from the player.
        if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) y = -y;
        if (y != 0.0f) queue.push(MouseWheelInput{y});
        break;
      }
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        const PointerPhase phase = e.type == SDL_FINGERDOWN ? PointerPhase::Began
                                   : e.type == SDL_FINGERUP ? PointerPhase::Ended
                                                            : PointerPhase::Moved;
        // Finger ids are never negative here, so they cannot collide with the mouse's -1.
        const int id = static_cast<int>(static_cast<std::uint64_t>(e.tfinger.fingerId) & 0x7fffffffu);
        // Finger positions run from 0 to 1 with y down. On a 1280x720 screen (0.25, 0.25) becomes
        // (320, 540).
        queue.push(PointerInput{id, phase,
                                Vec2(e.tfinger.x * static_cast<float>(screen_.width),
                                     (1.0f - e.tfinger.y) * static_cast<float>(screen_.height))});
        break;
      }
      case SDL_CONTROLLERDEVICEADDED:
        // Here `which` is a device index, as the open call expects; in the removal event it is an
        // instance id, hence the different lookup below. A pad must be opened before SDL sends its
        // input.
        if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) s.pads.push_back(pad);
        break;
      case SDL_CONTROLLERDEVICEREMOVED:
        for (auto it = s.pads.begin(); it != s.pads.end(); ++it) {
          if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(*it)) == e.cdevice.which) {
            SDL_GameControllerClose(*it);
            s.pads.erase(it);
            // The erase invalidates the iterator, so the loop has to stop here.
            break;
          }
        }
        break;
      case SDL_CONTROLLERAXISMOTION: {
        // The raw range is -32768..32767, so the lowest value lands just under -1 and is clamped.
        float v = std::clamp(static_cast<float>(e.caxis.value) / 32767.0f, -1.0f, 1.0f);
        // SDL's stick y grows downward; ours grows up.
        if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY || e.caxis.axis == SDL_CONTROLLER_AXIS_RIGHTY) v = -v;
        queue.push(GamepadAxisInput{e.caxis.axis, v});
        break;
      }
      case SDL_CONTROLLERBUTTONDOWN:
      case SDL_CONTROLLERBUTTONUP:
        queue.push(GamepadButtonInput{e.cbutton.button, e.type == SDL_CONTROLLERBUTTONDOWN});
        break;
      default:
        break;
    }
  }
}

}  // namespace dl
