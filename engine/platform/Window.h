#pragma once
// The desktop window: an SDL window with an OpenGL 3.3 core context. It turns SDL's events into
// PlatformEvents and keeps the world's Screen service at the drawable size (pixels, which differ
// from window points on high-DPI displays). The loop an application runs:
//
//   Window window;
//   if (!window.open(options)) { ...run headless... }
//   window.attach(world);                    // provides Window and Screen services
//   Renderer renderer(world, {&window});     // draws into it
//   while (!window.quitRequested()) {
//     window.pumpEvents(queue);
//     world.tick(window.frameDelta());
//     window.swap();                         // present, then sleep to the frame-rate target
//     queue.clear();
//   }
//
// Handled here and not forwarded: F11 and Alt+Enter toggle fullscreen, F12 asks for a
// screenshot (the renderer takes it). Mouse buttons: in Free pointer mode the left button is
// pointer kMousePointerId (the pointer acts as a finger) and the other buttons are keys
// ("mouse right", "mouse middle", "mouse x1", "mouse x2"); in Captured mode the cursor is hidden,
// motion arrives as MouseMotionInput and every button is a key ("mouse left" too).
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/platform/FrameLimiter.h"
#include "engine/platform/InputEvents.h"

namespace dl {

class World;

struct WindowOptions {
  std::string title = "Dustline";
  int width = 1280;  // window size in screen points
  int height = 720;
  bool fullscreen = false;
  bool vsync = true;
  bool resizable = true;
  // No visible window (benchmarks, shader checks); drawing and read-back still work, also
  // without a display. A visible window needs a real display.
  bool hidden = false;
  int targetFps = 0;  // frame-rate cap on top of vsync; 0 for none
};

enum class PointerMode { Free, Captured };

class Window {
 public:
  Window();
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // False (reason logged and kept in lastError) when no window or no GL 3.3 core context can
  // be had, e.g. without a display; the caller then runs without one.
  bool open(const WindowOptions& options);
  void close();
  bool isOpen() const;
  const std::string& lastError() const { return lastError_; }

  // Provides this window and a Screen (the world's own, if it has one, is kept up to date).
  void attach(World& world);
  // Withdraws the services again; call before the world goes if the window outlives it.
  void detach();

  // Moves the frame's SDL events onto the queue.
  void pumpEvents(PlatformEventQueue& queue);
  // Presents the drawn frame, then waits for the frame-rate target.
  void swap();
  // Real seconds between the last two pumpEvents calls (1/60 before the second), capped at 0.25.
  double frameDelta() const { return frameDelta_; }
  // The window was closed (a QuitInput was also queued).
  bool quitRequested() const { return quitRequested_; }
  void requestQuit() { quitRequested_ = true; }

  void setVsync(bool on);
  bool vsync() const { return vsync_; }
  void setTargetFps(int fps) { limiter_.setTargetFps(fps); }
  int targetFps() const { return limiter_.targetFps(); }
  void setFullscreen(bool on);
  bool fullscreen() const { return fullscreen_; }
  void toggleFullscreen() { setFullscreen(!fullscreen_); }
  void setPointerMode(PointerMode mode);
  PointerMode pointerMode() const { return pointerMode_; }
  void setTitle(const std::string& title);
  // Window size in points (the drawable follows, scaled by the display's density).
  void setSize(int width, int height);

  // Drawable size in pixels and the pixels-per-point scale.
  const Screen& screen() const { return screen_; }
  // True once after F12 was pressed.
  bool takeScreenshotRequest();
  // Makes the GL context current on this thread (it is after open).
  void makeCurrent();

 private:
  struct Sdl;
  void refreshSize(PlatformEventQueue* queue);
  void publishScreen();

  std::unique_ptr<Sdl> sdl_;
  std::string lastError_;
  Screen screen_;
  Screen* worldScreen_ = nullptr;  // the Screen service written on every size change
  World* world_ = nullptr;
  bool providedScreen_ = false;
  bool vsync_ = true;
  bool fullscreen_ = false;
  bool quitRequested_ = false;
  bool screenshotRequested_ = false;
  bool mouseDown_ = false;
  PointerMode pointerMode_ = PointerMode::Free;
  FrameLimiter limiter_;
  double frameDelta_ = 1.0 / 60.0;
  std::int64_t lastPumpNs_ = 0;
};

}  // namespace dl
