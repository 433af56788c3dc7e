/*
 * Lets the console look at and change the objects of a running world, each found by its path.
 * Reading and writing a field share one route, from path to object to component to field slot, and
 * differ in the direction the text is converted. Sending a message first asks the object's
 * components what kind of argument they want, so the typed text is converted before anything is
 * delivered. Problems come back as command failures that quote what was typed, apart from a wrong
 * argument count, which gives the usage error.
 */
#include <optional>
#include <string>

#include "engine/app/EngineCommands.h"
#include "engine/console/Console.h"
#include "engine/console/ValueText.h"
#include "engine/core/World.h"
#include "engine/data/FieldText.h"
#include "engine/ui/Text.h"

namespace dl {
namespace {

// PATH COMPONENT FIELD[/PART...] of a get or set; the reason when one of them is not there.
std::optional<std::string> resolveField(World& world, CommandCall& c, FieldSlot& slot) {
  SceneObject* o = world.findByPath(c.arg(0), true);
  if (!o) return "no object at '" + c.arg(0) + "'";
  const TypeInfo* t = TypeRegistry::instance().find(c.arg(1));
  // An unknown type name and a known type the object lacks both leave comp null, so they share one
  // message.
  Component* comp = t ? o->getComponent(*t) : nullptr;
  if (!comp) return "'" + c.arg(0) + "' has no component " + c.arg(1);
  std::string why;
  auto found = findFieldPath(*comp, c.arg(2), &why);
  if (!found) return why;
  // The slot is written only on success; after an error the caller's slot is still as it was
  // declared, so callers must return before using it.
  slot = *found;
  return std::nullopt;
}

CommandResult getField(World& world, CommandCall& c) {
  if (c.argc() != 3) return c.usageError();
  FieldSlot slot;
  if (auto e = resolveField(world, c, slot)) return CommandResult::failure(*e);
  c.print(fieldToText(slot));
  return CommandResult::success();
}

CommandResult setField(World& world, CommandCall& c) {
  // At least four arguments, not exactly four: the value is everything from the fourth on, so `set
  // HUD/Title Text text Game over` counts five and is accepted.
  if (c.argc() < 4) return c.usageError();
  FieldSlot slot;
  if (auto e = resolveField(world, c, slot)) return CommandResult::failure(*e);
  // The pointer says where inside the value the conversion stopped, so joined to the field path it
  // names the full place of the error.
  if (auto e = fieldFromText(slot, c.rest(3), world))
    return CommandResult::failure(c.arg(2) + e->pointer + ": " + e->expected);
  return CommandResult::success();
}

CommandResult text(World& world, CommandCall& c) {
  if (c.argc() != 1) return c.usageError();
  SceneObject* o = world.findByPath(c.arg(0), true);
  if (!o) return CommandResult::failure("no object at '" + c.arg(0) + "'");
  Text* t = o->getComponent<Text>();
  if (!t) return CommandResult::failure("'" + c.arg(0) + "' has no Text");
  // Prints the string as it is, without the conversion that `get` applies to a field.
  c.print(t->text);
  return CommandResult::success();
}

CommandResult find(World& world, CommandCall& c) {
  if (c.argc() != 1) return c.usageError();
  SceneObject* o = world.findByPath(c.arg(0), true);
  // A missing object is an answer here, not a failure, so a script can test for one. The state
  // includes the parents': an object that is itself on but sits under an inactive parent prints
  // inactive.
  c.print(!o ? "missing" : o->activeInHierarchy() ? "active" : "inactive");
  return CommandResult::success();
}

CommandResult activate(World& world, CommandCall& c) {
  if (c.argc() != 2) return c.usageError();
  SceneObject* o = world.findByPath(c.arg(0), true);
  if (!o) return CommandResult::failure("no object at '" + c.arg(0) + "'");
  // Parsed after the lookup, so with both a bad path and a bad switch word the path is what gets
  // reported.
  const std::optional<bool> on = parseBool(c.arg(1));
  if (!on) return CommandResult::failure("activate: expected on or off, got '" + c.arg(1) + "'");
  o->setActive(*on);
  return CommandResult::success();
}

// A named message to the components of one object, as a game object would send it: scripts and
// benchmarks use it to run a step the game has no button for (a spawner's level-up).
// The kind of argument the first component of `o` that takes `message` wants; None when none takes
// it (sendMessage then reports that).
MessageHandler::Arg wantedArg(const SceneObject& o, MessageId message) {
  // Component order decides: if two components take the message with different argument kinds, the
  // first one's kind is used for the text.
  for (const auto& comp : o.components())
    if (const MessageHandler* h = comp->type().message(message)) return h->arg;
  return MessageHandler::Arg::None;
}

// The console's text as the receiver's kind, so `send Player PlayerDamage 680` reaches an int
// message; nullopt when the text is not one.
std::optional<MessageArg> argumentFor(MessageHandler::Arg want, const std::string& text) {
  using A = MessageHandler::Arg;
  // A kind with its own case must parse or the result is nullopt; for an Int receiver "680"
  // becomes the integer 680 and "abc" gives nullopt.
  switch (want) {
    case A::Int:
      if (auto i = parseInt(text)) return MessageArg(*i);
      return std::nullopt;
    case A::Float:
      if (auto f = parseFloat(text)) return MessageArg(*f);
      return std::nullopt;
    case A::Bool:
      if (auto b = parseBool(text)) return MessageArg(*b);
      return std::nullopt;
    // Any other kind, None included, passes the text through unchanged and cannot fail.
    default:
      return MessageArg(text);
  }
}

CommandResult send(World& world, CommandCall& c) {
  if (c.argc() != 2 && c.argc() != 3) return c.usageError();
  SceneObject* o = world.findByPath(c.arg(0), true);
  if (!o) return CommandResult::failure("no object at '" + c.arg(0) + "'");
  // Without a third argument the message goes out with this default-constructed argument, and the
  // kind the receiver wants is not checked.
  MessageArg arg;
  if (c.argc() == 3) {
    // Converted before sending, so text of the wrong kind fails the command with no component
    // having received the message.
    const std::optional<MessageArg> typed = argumentFor(wantedArg(*o, MessageId(c.arg(1))), c.arg(2));
    if (!typed) return CommandResult::failure("'" + c.arg(2) + "' does not fit the argument of " + c.arg(1));
    arg = *typed;
  }
  if (!world.sendMessage(*o, c.arg(1), arg))
    return CommandResult::failure("no component of '" + c.arg(0) + "' takes " + c.arg(1));
  return CommandResult::success();
}

}  // namespace

// The lambdas hold the world by reference, so it must stay alive for as long as the console can
// run these commands.
void registerObjectCommands(Console& console, World& world) {
  console.addCommand("get", "get PATH COMPONENT FIELD[/PART...]", "print a component field or a part of it",
                     [&world](CommandCall& c) { return getField(world, c); });
  console.addCommand("set", "set PATH COMPONENT FIELD[/PART...] VALUE",
                     "write a component field or a part of it (JSON, or text)",
                     [&world](CommandCall& c) { return setField(world, c); });
  console.addCommand("text", "text PATH", "print the content of a UI text",
                     [&world](CommandCall& c) { return text(world, c); });
  console.addCommand("activate", "activate PATH on|off", "activate or deactivate the object at PATH",
                     [&world](CommandCall& c) { return activate(world, c); });
  console.addCommand("send", "send PATH MESSAGE [TEXT]",
                     "send a named message (with a text argument) to the object at PATH",
                     [&world](CommandCall& c) { return send(world, c); });
  console.addCommand("find", "find PATH", "print active, inactive or missing for an object path",
                     [&world](CommandCall& c) { return find(world, c); });
}

}  // namespace dl
