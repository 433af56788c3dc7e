// Dustline: the game's entry point. Engine services come from the application shell; the game
// adds its component types, console commands and process-wide holders.
#include <cstdio>

#include "engine/app/Application.h"
#include "engine/app/Options.h"
#include "game/GameInstall.h"

int main(int argc, char** argv) {
  dl::Options options;
  if (auto error = dl::parseOptions(argc, argv, options)) {
    std::fprintf(stderr, "dustline: %s\n", error->c_str());
    return 2;
  }
  if (options.help) {
    std::fputs(dl::optionsHelp().c_str(), stdout);
    return 0;
  }
  dl::Application app(std::move(options));
  if (app.ok()) game::install(app.world(), app.console());
  return app.run();
}
