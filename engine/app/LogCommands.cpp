/*
 * Registers log_has, which answers only through the yes or no it prints: an absent line still ends
 * in success, so a script has to compare the output.
 */
#include "engine/app/EngineCommands.h"
#include "engine/console/Console.h"
#include "engine/core/Log.h"

namespace dl {

void registerLogCommands(Console& console) {
  console.addCommand("log_has", "log_has TEXT", "print yes when a recent debug-log line equals TEXT, else no",
                     [](CommandCall& c) {
                       if (c.argc() < 1) return c.usageError();
                       c.print(log::contains(c.rest(0)) ? "yes" : "no");
                       return CommandResult::success();
                     });
}

}  // namespace dl
