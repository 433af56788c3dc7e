#pragma once
// The application shell: builds the engine services from the options, wires them into one
// world, and runs the frame loop (headless on a virtual clock, or in a window).
#include <functional>
#include <memory>
#include <string>

#include "engine/app/Options.h"

namespace dl {

class World;
class ScriptRunner;
class Console;
class Resources;
class PrefStore;
class DeviceClock;
struct DeviceInfo;

class Application {
 public:
  explicit Application(Options options);
  ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  // False when start-up failed (the reason is logged); run() then returns 1.
  bool ok() const { return ok_; }
  int run();

  World& world();
  Console& console();
  Resources& resources();
  PrefStore& prefs();
  DeviceClock& deviceClock();
  const Options& options() const { return options_; }
  const std::string& dataDir() const { return dataDir_; }

  // Runs one frame of `seconds` (also moves a virtual device clock).
  void step(double seconds);
  // Ends the window loop after the current frame (the host's quit).
  void requestQuit() { quitRequested_ = true; }

 private:
  void tendPrefs();
  int runHeadless();
  int runDemo();
  int runWindow();
  bool loadScripts(ScriptRunner& runner);

  Options options_;
  bool ok_ = false;
  bool quitRequested_ = false;
  std::string dataDir_;
  struct Services;
  std::unique_ptr<Services> s_;
};

}  // namespace dl
