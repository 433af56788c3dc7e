/*
 * Console commands that let the world run for some frames or seconds, and that read or set its
 * clock and random stream. The waiting ones work out an absolute target when called and return a
 * condition that compares the world's clock with it; the others finish at once. Handlers and
 * conditions hold the world by reference, so it must outlive them.
 */
#include "engine/app/CommandText.h"
#include "engine/app/EngineCommands.h"
#include "engine/console/Console.h"
#include "engine/console/ValueText.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"

namespace dl {
namespace {

CommandResult frames(World& world, CommandCall& c) {
  if (c.argc() != 1) return c.usageError();
  const int n = c.argInt(0);
  if (n < 0) return CommandResult::failure("frames: N must be 0 or more");
  // A count of 100 and N = 5 wait for 105; N = 0 is met from the start.
  const std::int64_t until = world.time().frameCount + n;
  return CommandResult::waitUntil([&world, until] { return world.time().frameCount >= until; });
}

CommandResult frameCount(World& world, CommandCall& c) {
  c.print(std::to_string(world.time().frameCount));
  return CommandResult::success();
}

CommandResult waitScaled(World& world, CommandCall& c) {
  if (c.argc() != 1) return c.usageError();
  const float s = c.argFloat(0);
  if (s < 0) return CommandResult::failure("wait: SECONDS must be 0 or more");
  // Not an error: the wait still ends if something raises the scale again, since the condition
  // reads game time at each test.
  if (world.time().timeScale <= 0 && s > 0)
    log::warn("wait {}: the time scale is 0, game time stands still", s);
  // Time is a sum of rounded steps and may land just under the target; the 1e-9 keeps that from
  // costing one more frame.
  const double until = world.time().time + s - 1e-9;
  return CommandResult::waitUntil([&world, until] { return world.time().time >= until; });
}

CommandResult waitReal(World& world, CommandCall& c) {
  if (c.argc() != 1) return c.usageError();
  const float s = c.argFloat(0);
  if (s < 0) return CommandResult::failure("wait_real: SECONDS must be 0 or more");
  // Unscaled time does not follow the time scale, so this wait also ends at timescale 0.
  const double until = world.time().unscaledTime + s - 1e-9;
  return CommandResult::waitUntil([&world, until] { return world.time().unscaledTime >= until; });
}

CommandResult timescale(World& world, CommandCall& c) {
  if (c.argc() == 1) {
    const float v = c.argFloat(0);
    if (v < 0) return CommandResult::failure("timescale: VALUE must be 0 or more");
    world.setTimeScale(v);
  } else if (c.argc() > 1) {
    return c.usageError();
  }
  // Read back from the world, so reading and setting print the same way.
  c.print(shortFloatText(static_cast<float>(world.time().timeScale)));
  return CommandResult::success();
}

// Starts the random numbers over from SEED, as `--seed` does at start-up, so a script can pick
// the stream a scene plays on.
CommandResult seed(CommandCall& c) {
  if (c.argc() != 1) return c.usageError();
  const std::optional<int> v = parseInt(c.arg(0));
  // Negative numbers are turned away before the cast below, which would make -1 into
  // 18446744073709551615.
  if (!v || *v < 0)
    return CommandResult::failure("seed: expected a whole number of 0 or more, got '" + c.arg(0) + "'");
  Random::seed(static_cast<std::uint64_t>(*v));
  return CommandResult::success();
}

}  // namespace

void registerFrameCommands(Console& console, World& world) {
  console.addCommand("frames", "frames N", "run N frames",
                     [&world](CommandCall& c) { return frames(world, c); });
  console.addCommand("frame_count", "frame_count", "print the number of frames run so far",
                     [&world](CommandCall& c) { return frameCount(world, c); });
  console.addCommand("wait", "wait SECONDS", "run frames until SECONDS of game (scaled) time have passed",
                     [&world](CommandCall& c) { return waitScaled(world, c); });
  console.addCommand("wait_real", "wait_real SECONDS", "run frames until SECONDS of real time have passed",
                     [&world](CommandCall& c) { return waitReal(world, c); });
  console.addCommand("timescale", "timescale [VALUE]", "read or set the global time scale",
                     [&world](CommandCall& c) { return timescale(world, c); });
  console.addCommand("seed", "seed SEED", "start the random numbers over from SEED (as --seed does)",
                     [](CommandCall& c) { return seed(c); });
}

}  // namespace dl
