/*
 * Two console commands read and move the device clock, and each prints the resulting time with
 * formatDateTime. Reading works on a real clock too; a change needs a virtual one, so isVirtual()
 * is tested before a new value is parsed.
 */
#include "engine/app/EngineCommands.h"
#include "engine/console/Console.h"
#include "engine/platform/DeviceClock.h"

namespace dl {
namespace {

CommandResult clockCommand(DeviceClock& clock, CommandCall& c) {
  if (c.argc() == 0) {
    c.print(formatDateTime(clock.now()));
    return CommandResult::success();
  }
  if (!clock.isVirtual()) return CommandResult::failure("clock: the device clock is real in this run");
  // DATE and TIME are separate words, so rest(0) takes the text from the first argument on.
  auto t = parseDateTime(c.rest(0));
  if (!t) return CommandResult::failure("clock: expected YYYY/MM/DD HH:MM:SS, got '" + c.rest(0) + "'");
  clock.set(*t);
  c.print(formatDateTime(clock.now()));
  return CommandResult::success();
}

CommandResult clockAdvance(DeviceClock& clock, CommandCall& c) {
  if (c.argc() != 1) return c.usageError();
  if (!clock.isVirtual())
    return CommandResult::failure("clock_advance: the device clock is real in this run");
  const float s = c.argFloat(0);
  // A step of 0 passes and just prints the time.
  if (s < 0) return CommandResult::failure("clock_advance: SECONDS must be 0 or more");
  clock.advance(s);
  c.print(formatDateTime(clock.now()));
  return CommandResult::success();
}

}  // namespace

// The handlers hold the clock by reference, so it must outlive the commands.
void registerClockCommands(Console& console, DeviceClock& clock) {
  console.addCommand("clock", "clock [DATE TIME]", "read or set the device clock (YYYY/MM/DD HH:MM:SS)",
                     [&clock](CommandCall& c) { return clockCommand(clock, c); });
  console.addCommand("clock_advance", "clock_advance SECONDS",
                     "move the device clock forward (game clocks stay)",
                     [&clock](CommandCall& c) { return clockAdvance(clock, c); });
}

}  // namespace dl
