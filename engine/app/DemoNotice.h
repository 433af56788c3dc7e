#pragma once
// What the headless demo tells a player who expected a window: that no display was found (or the
// window could not open) and the one command that plays the game in a window.
#include <string>

namespace dl {

struct DemoSurroundings {
  const char* display = nullptr;         // $DISPLAY
  const char* waylandDisplay = nullptr;  // $WAYLAND_DISPLAY
  std::string windowError;               // why the window did not open; empty when none was tried
  std::string playCommand;               // how to start the game in a window here
};

// The lines to print (each ending in a newline); empty when there is nothing to say.
std::string demoNotice(const DemoSurroundings& s);

// "scripts/play" when the program runs from a source tree's build folder, else the program itself.
std::string playCommandFor(const std::string& programDir);

}  // namespace dl
