// The drawing settings (render scale and its automatic mode, vsync, the frame cap) as console
// cvars kept in the preference store, the reference-path debug switch, and the window
// benchmark's `frame_times` and `bench_path`.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>

#include "engine/app/BenchCameraPath.h"
#include "engine/app/EngineCommands.h"
#include "engine/app/FrameTimes.h"
#include "engine/console/Console.h"
#include "engine/console/ValueText.h"
#include "engine/platform/Window.h"
#include "engine/prefs/PrefStore.h"
#include "engine/render/Renderer.h"

namespace dl {

namespace {

// Seconds one frame may take. A cap of 144 gives about 0.0069; with no window, or a cap of 0
// meaning none, 60 fps is assumed, which gives about 0.0167.
float frameBudget(const Window* window) {
  const int fps = window && window->targetFps() > 0 ? window->targetFps() : 60;
  return 1.0f / static_cast<float>(fps);
}

// The shares arrive as fractions and are printed as percentages, so 0.25 shows as 25%.
std::string summaryLine(const FrameTimes::Summary& s) {
  char line[200];
  std::snprintf(line, sizeof line, "frames=%d fps=%.1f median_ms=%.2f p99_ms=%.2f game=%.0f%% driver=%.0f%%",
                s.frames, s.fps, s.medianMs, s.p99Ms, s.gameShare * 100.0, s.driverShare * 100.0);
  return line;
}

}  // namespace

// The lambdas below outlive this call and keep references to the renderer, store, times and path,
// plus the window pointer, so all of these must live as long as the console can use them. A null
// window is allowed: its settings are then only stored.
void registerRenderCommands(Console& console, Renderer& renderer, Window* window, PrefStore& prefs,
                            FrameTimes& times, BenchCameraPath& path) {
  // Stored values first, so the cvars start from what the player chose.
  renderer.setRenderScale(prefs.getFloat(kPrefRenderScale, 1.0f));
  if (window) {
    // With nothing stored, the window's present setting serves as the default and is simply set
    // again.
    window->setVsync(prefs.getInt(kPrefVsync, window->vsync() ? 1 : 0) != 0);
    // A negative stored cap is raised to 0, which means no cap.
    window->setTargetFps(std::max(0, prefs.getInt(kPrefMaxFps, window->targetFps())));
  }
  // Has to follow the window block: the budget is worked out from the cap that was just restored.
  renderer.setAutoRenderScale(prefs.getInt(kPrefRenderScaleAuto, 0) != 0, frameBudget(window));

  Cvar scale =
      Cvar::makeFloat("r_scale", 1.0f, "3D view resolution as a fraction of the window (the HUD stays sharp)",
                      kMinRenderScale, 1.0f);
  // Read back from the renderer, so the cvar shows the scale really in use. It is set before
  // onChange is attached, so starting up does not write the preference again; the cvars below
  // follow the same order.
  scale.setFloat(renderer.renderScale());
  scale.onChange([&renderer, &prefs](const Cvar& c) {
    renderer.setRenderScale(c.getFloat());
    // Stores what the renderer reports after the change, not the raw number from the cvar.
    prefs.setFloat(kPrefRenderScale, renderer.renderScale());
    prefs.save();
  });
  console.addCvar(std::move(scale));

  Cvar autoScale = Cvar::makeBool("r_scale_auto", false,
                                  "lower the 3D view's scale while frames run late, raise it with room");
  autoScale.setBool(renderer.autoRenderScale());
  autoScale.onChange([&renderer, &prefs, window](const Cvar& c) {
    renderer.setAutoRenderScale(c.getBool(), frameBudget(window));
    prefs.setInt(kPrefRenderScaleAuto, c.getBool() ? 1 : 0);
    prefs.save();
  });
  console.addCvar(std::move(autoScale));

  Cvar reference =
      Cvar::makeBool("r_reference", false, "debug: draw with the old frame path (sky first, lit per pixel)");
  // Not written to the preference store, so this debug switch is back to off in the next run. The
  // r_ui and r_fog switches work the same way and start on.
  reference.onChange([&renderer](const Cvar& c) { renderer.setReferencePath(c.getBool()); });
  console.addCvar(std::move(reference));

  Cvar vsync = Cvar::makeBool("vsync", true, "wait for the display's refresh when presenting");
  // Without a window the cvar still says what is stored, so a settings screen shows it.
  vsync.setBool(window ? window->vsync() : prefs.getInt(kPrefVsync, 1) != 0);
  // Stored even without a window, so a choice made in a headless run applies the next time a
  // window opens.
  vsync.onChange([&prefs, window](const Cvar& c) {
    if (window) window->setVsync(c.getBool());
    prefs.setInt(kPrefVsync, c.getBool() ? 1 : 0);
    prefs.save();
  });
  console.addCvar(std::move(vsync));

  Cvar maxFps = Cvar::makeInt("max_fps", 0, "frame-rate cap on top of vsync; 0 for none", 0, 1000);
  // The window already holds the restored cap; without one, the stored value is clamped here in
  // the same way.
  maxFps.setInt(window ? window->targetFps() : std::max(0, prefs.getInt(kPrefMaxFps, 0)));
  maxFps.onChange([&renderer, &prefs, window](const Cvar& c) {
    if (window) window->setTargetFps(c.getInt());
    // The automatic scale works to a frame budget, so a new cap must be passed on with the mode
    // unchanged: going from 60 to 30 moves the budget from about 16.7 to 33.3 ms. The window has
    // to be updated first, as frameBudget reads the cap from it.
    renderer.setAutoRenderScale(renderer.autoRenderScale(), frameBudget(window));
    prefs.setInt(kPrefMaxFps, c.getInt());
    prefs.save();
  });
  console.addCvar(std::move(maxFps));

  console.addCommand("frame_times", "frame_times [reset]",
                     "real frame times since the last reset: fps, median, p99, game and driver shares",
                     [&times, &renderer](CommandCall& c) {
                       // Accepts nothing or the single word reset; a mistyped word gives the usage
                       // error instead of a printout.
                       if (c.argc() > 1 || (c.argc() == 1 && c.arg(0) != "reset")) return c.usageError();
                       if (c.argc() == 1) {
                         times.reset();
                         return CommandResult::success();
                       }
                       char scaleText[48];
                       // Reports the effective scale, not the r_scale setting, so the times can be
                       // judged against the resolution the renderer says it used.
                       std::snprintf(scaleText, sizeof scaleText, " scale=%.2f",
                                     renderer.effectiveRenderScale());
                       // Printing does not reset the times, so repeated calls cover a growing span
                       // until a reset.
                       c.print(summaryLine(times.summary()) + scaleText);
                       return CommandResult::success();
                     });
  Cvar ui = Cvar::makeBool("r_ui", true, "debug: draw the overlay (every canvas) over the 3D view");
  // Affects drawing only through the renderer; the canvases themselves are not touched.
  ui.onChange([&renderer](const Cvar& c) { renderer.setDrawUi(c.getBool()); });
  console.addCvar(std::move(ui));
  Cvar fog = Cvar::makeBool("r_fog", true, "debug: draw the scenes' fog (off stays off across scene loads)");
  fog.onChange([&renderer](const Cvar& c) { renderer.setFogEnabled(c.getBool()); });
  console.addCvar(std::move(fog));
  console.addCommand("camera_pose", "camera_pose X Y Z PITCH YAW | off",
                     "hold the main camera at a pose (metres; degrees, pitch down positive) until off",
                     [&renderer](CommandCall& c) {
                       if (c.argc() == 1 && c.arg(0) == "off") {
                         renderer.clearCameraPose();
                         return CommandResult::success();
                       }
                       if (c.argc() != 5) return c.usageError();
                       float v[5];
                       // All five numbers are checked before the camera is moved, so one bad value
                       // leaves the pose as it was. The isfinite test also turns away infinities
                       // and NaN, which would make the pose unusable.
                       for (int i = 0; i < 5; ++i) {
                         const std::optional<float> d = parseFloat(c.arg(i));
                         if (!d || !std::isfinite(*d))
                           return CommandResult::failure("camera_pose: '" + c.arg(i) + "' is not a number");
                         v[i] = *d;
                       }
                       // The first three values are the position, then pitch and yaw; roll is
                       // fixed at 0, so the view stays level.
                       renderer.setCameraPose(Vec3(v[0], v[1], v[2]),
                                              fromEulerDegrees(Vec3(v[3], v[4], 0.0f)));
                       return CommandResult::success();
                     });

  console.addCommand("bench_path", "bench_path FRAMES | stop",
                     "move the main camera round a fixed lap of the map, FRAMES frames a lap",
                     [&path](CommandCall& c) {
                       if (c.argc() != 1) return c.usageError();
                       if (c.arg(0) == "stop") {
                         path.stop();
                         return CommandResult::success();
                       }
                       int frames = 0;
                       // stoi throws both for text that does not start with a number and for one
                       // too large for an int; either becomes the usage error instead of an
                       // exception leaving the command.
                       try {
                         frames = std::stoi(c.arg(0));
                       } catch (...) {
                         return c.usageError();
                       }
                       // start can refuse, and the command then fails, so a benchmark script
                       // learns that no lap is running.
                       if (!path.start(frames))
                         return CommandResult::failure("bench_path: nothing drawn to go round");
                       return CommandResult::success();
                     });
}

}  // namespace dl
