/*
 * Reads and changes stored preferences through one console command whose first word picks the
 * action. Setting and deleting change the store and then save it, and the outcome of that save
 * becomes the outcome of the command. Reading tries the stored value, then the default from the
 * key lookup. That lookup is installed from outside and shared by the whole program; while it is
 * empty, defaults are skipped.
 */
#include <optional>
#include <string>

#include "engine/app/CommandText.h"
#include "engine/app/EngineCommands.h"
#include "engine/console/Console.h"
#include "engine/prefs/PrefStore.h"

namespace dl {
namespace {

// A function-local static is built on first use, so the lookup can be installed at any point of
// start-up. It is returned by reference so that setPrefKeyLookup can assign to it.
PrefKeyLookup& prefLookup() {
  static PrefKeyLookup lookup;
  return lookup;
}

std::optional<PrefStore::Type> parsePrefType(const std::string& t) {
  if (t == "int") return PrefStore::Type::Int;
  if (t == "float") return PrefStore::Type::Float;
  if (t == "string") return PrefStore::Type::String;
  return std::nullopt;
}

// pref get KEY [TYPE]: a stored value, or the catalogue's default for a key not stored.
CommandResult prefGet(PrefStore& prefs, CommandCall& c) {
  const std::string& key = c.arg(1);
  std::optional<PrefStore::Type> type = prefs.typeOf(key);
  if (c.argc() >= 3) {
    // A TYPE given by the caller replaces the stored one when choosing how to read the value.
    type = parsePrefType(c.arg(2));
    if (!type) return CommandResult::failure("pref: TYPE is int, float or string");
  }
  // A key that is not stored prints its default text whatever TYPE was given, though a misspelt
  // TYPE has already failed above.
  if (!prefs.hasKey(key) && prefLookup()) {
    if (auto info = prefLookup()(key)) {
      c.print(info->defaultText);
      return CommandResult::success();
    }
  }
  if (!type) {
    c.print("");  // missing and unknown: what a string read with the empty default gives
    return CommandResult::success();
  }
  // A key neither stored nor in the lookup gets here only with a TYPE, and then reads as zero or
  // empty text.
  switch (*type) {
    case PrefStore::Type::Int:
      c.print(std::to_string(prefs.getInt(key, 0)));
      break;
    case PrefStore::Type::Float:
      c.print(shortFloatText(prefs.getFloat(key, 0.0f)));
      break;
    case PrefStore::Type::String:
      c.print(prefs.getString(key, ""));
      break;
  }
  return CommandResult::success();
}

// A save that did not reach the disk fails the command, so a script or a person sees it.
CommandResult saved(PrefStore& prefs) {
  switch (prefs.save()) {
    case PrefStore::SaveResult::Saved:
      return CommandResult::success();
    case PrefStore::SaveResult::Waiting:
      return CommandResult::failure("pref: not saved yet, the preference file is busy (" + prefs.lastError() +
                                    "); the value is kept and the save retried");
    case PrefStore::SaveResult::Failed:
      break;
  }
  return CommandResult::failure(
      "pref: not saved, the preference file could not be opened; this run keeps "
      "preferences in memory only");
}

// pref set KEY TYPE VALUE, saved at once.
CommandResult prefSet(PrefStore& prefs, CommandCall& c) {
  // Four is the minimum because a string value runs to the end of the line; the number types read
  // only the fourth argument.
  if (c.argc() < 4) return c.usageError();
  const std::string& key = c.arg(1);
  auto type = parsePrefType(c.arg(2));
  if (!type) return CommandResult::failure("pref: TYPE is int, float or string");
  if (*type == PrefStore::Type::Int) {
    prefs.setInt(key, c.argInt(3));
  } else if (*type == PrefStore::Type::Float) {
    prefs.setFloat(key, c.argFloat(3));
  } else {
    prefs.setString(key, c.rest(3));
  }
  return saved(prefs);
}

CommandResult prefDelete(PrefStore& prefs, CommandCall& c) {
  prefs.deleteKey(c.arg(1));
  return saved(prefs);
}

CommandResult prefKeys(PrefStore& prefs, CommandCall& c) {
  for (const std::string& k : prefs.keys()) c.print(k);
  return CommandResult::success();
}

CommandResult pref(PrefStore& prefs, CommandCall& c) {
  if (c.argc() < 1) return c.usageError();
  const std::string& verb = c.arg(0);
  // Tested before the count check because keys is the one verb without a KEY; the others read
  // argument 1 without checking it themselves.
  if (verb == "keys") return prefKeys(prefs, c);
  if (c.argc() < 2) return c.usageError();
  if (verb == "get") return prefGet(prefs, c);
  if (verb == "set") return prefSet(prefs, c);
  if (verb == "delete") return prefDelete(prefs, c);
  return c.usageError();
}

}  // namespace

// Replaces any earlier lookup; passing an empty one turns the defaults off.
void setPrefKeyLookup(PrefKeyLookup lookup) {
  prefLookup() = std::move(lookup);
}

// The store is captured by reference and must outlive the command.
void registerPrefCommands(Console& console, PrefStore& prefs) {
  console.addCommand(
      "pref", "pref get KEY [TYPE] | pref set KEY int|float|string VALUE | pref delete KEY | pref keys",
      "read or change the preference store (set and delete save it)",
      [&prefs](CommandCall& c) { return pref(prefs, c); });
}

}  // namespace dl
