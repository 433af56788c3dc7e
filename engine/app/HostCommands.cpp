/*
 * Lets a console script play the host's part: it posts messages to the bridge's default receiver
 * and prints the commands taken from the bridge. An unknown verb or a wrong number of arguments
 * falls through to the usage error.
 */
#include "engine/app/EngineCommands.h"
#include "engine/console/Console.h"
#include "engine/platform/HostBridge.h"

namespace dl {
namespace {

CommandResult host(HostBridge& bridge, CommandCall& c) {
  if (c.argc() < 1) return c.usageError();
  const std::string& verb = c.arg(0);
  if (verb == "sent" && c.argc() == 1) {
    for (const auto& [command, argument] : bridge.takeSent())
      c.print(argument.empty() ? command : command + " " + argument);
    return CommandResult::success();
  }
  if (verb == "reply" && c.argc() >= 2) {
    // The rest of the line becomes one argument; with NAME alone it is an empty string.
    bridge.post({bridge.defaultReceiver(), c.arg(1), c.argc() >= 3 ? c.rest(2) : ""});
    return CommandResult::success();
  }
  if (verb == "push" && c.argc() >= 2) {
    bridge.post({bridge.defaultReceiver(), "callAcceptOperate", c.rest(1)});
    return CommandResult::success();
  }
  return c.usageError();
}

}  // namespace

void registerHostCommands(Console& console, HostBridge& bridge) {
  console.addCommand(
      "host", "host reply NAME [ARG] | host sent | host push TYPE",
      "answer as the host would, list the commands sent to it since last asked, or push an operation",
      [&bridge](CommandCall& c) { return host(bridge, c); });
}

}  // namespace dl
