/*
 * Registers the console commands that scripts use to drive and inspect a running world: scenes,
 * waiting, clocks, component fields, preferences and host messages. Most handlers finish at once
 * and return success or failure. Those that need frames to pass return a waitUntil condition,
 * which compares the world's counters with a target fixed when the command ran. Handlers keep
 * references to the services passed in, so these must outlive the commands. Objects are found
 * through findAnyByPath(), and component fields through one shared resolver.
 */
#include "engine/app/EngineCommands.h"

#include <fmt/format.h>

#include <cmath>
#include <memory>

#include "engine/console/Console.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/FieldText.h"
#include "engine/platform/DeviceClock.h"
#include "engine/platform/HostBridge.h"
#include "engine/prefs/PrefStore.h"
#include "engine/ui/Text.h"

namespace dl {
namespace {

// The lookup is shared by the whole process and created on first use. It stays empty until
// setPrefKeyLookup() is called, so callers test it before calling it.
PrefKeyLookup& prefLookup() {
  static PrefKeyLookup lookup;
  return lookup;
}

// For 0.1f one digit is enough and gives "0.1"; 70 prints as "7e+01", because one digit already
// reads back the same. Nine significant digits identify any finite float, so the last line is left
// for values such as NaN, which never equal themselves.
std::string formatFloat(float v) {
  // Shortest text that reads back the same float.
  for (int precision = 1; precision <= 9; ++precision) {
    std::string s = fmt::format("{:.{}g}", v, precision);
    if (std::strtof(s.c_str(), nullptr) == v) return s;
  }
  return fmt::format("{}", v);
}

std::optional<PrefStore::Type> parsePrefType(const std::string& t) {
  if (t == "int") return PrefStore::Type::Int;
  if (t == "float") return PrefStore::Type::Float;
  if (t == "string") return PrefStore::Type::String;
  return std::nullopt;
}

}  // namespace

void setPrefKeyLookup(PrefKeyLookup lookup) {
  prefLookup() = std::move(lookup);
}

// The active scene is searched before the persistent one. "/UI/Panel/Title" loses its leading
// slash, "UI" is matched against the root names, and "Panel/Title" is looked up below that root.
// If a root has the right name but not the rest of the path, the search goes on, so several roots
// may share a name.
SceneObject* findAnyByPath(World& world, const std::string& path) {
  std::string_view p = path;
  if (!p.empty() && p.front() == '/') p.remove_prefix(1);
  const std::size_t slash = p.find('/');
  const std::string_view rootName = p.substr(0, slash);
  for (Scene* sc : {&world.activeScene(), &world.persistentScene()}) {
    for (SceneObject* r : sc->roots()) {
      if (r->name() != rootName) continue;
      if (slash == std::string_view::npos) return r;
      if (Transform* t = r->transform().find(p.substr(slash + 1))) return &t->object();
    }
  }
  return nullptr;
}

void registerHostCommands(Console& console, HostBridge& bridge) {
  console.addCommand(
      "host", "host reply NAME [ARG] | host sent | host push TYPE",
      "answer as the host would, list the commands sent to it since last asked, or push an operation",
      [&bridge](CommandCall& c) {
        if (c.argc() < 1) return c.usageError();
        const std::string& verb = c.arg(0);
        if (verb == "sent" && c.argc() == 1) {
          for (const auto& [command, argument] : bridge.takeSent())
            c.print(argument.empty() ? command : command + " " + argument);
          return CommandResult::success();
        }
        if (verb == "reply" && c.argc() >= 2) {
          // ARG is optional and becomes "" when left out; rest(2) lets it contain several words.
          bridge.post({bridge.defaultReceiver(), c.arg(1), c.argc() >= 3 ? c.rest(2) : ""});
          return CommandResult::success();
        }
        if (verb == "push" && c.argc() >= 2) {
          bridge.post({bridge.defaultReceiver(), "callAcceptOperate", c.rest(1)});
          return CommandResult::success();
        }
        return c.usageError();
      });
}

void registerEngineCommands(Console& console, World& world, PrefStore& prefs, DeviceClock& clock) {
  console.addCommand(
      "scene", "scene NAME|INDEX", "switch to a scene at the end of the frame; waits until it is loaded",
      [&world](CommandCall& c) {
        if (c.argc() != 1) return c.usageError();
        std::string name = c.arg(0);
        int index;
        // Only unquoted digits count as a build index. A scene whose name is itself a number can
        // be reached by quoting it.
        if (!c.argQuoted(0) && !name.empty() && name.find_first_not_of("0123456789") == std::string::npos) {
          index = std::stoi(name);
          if (index >= static_cast<int>(world.buildOrder().size()))
            return CommandResult::failure(fmt::format("no scene at build index {}", index));
          name = world.buildOrder()[static_cast<std::size_t>(index)];
        }
        // The frame number is taken before the load is asked for, so the wait below cannot end
        // within the same frame.
        const std::int64_t before = world.time().frameCount;
        world.loadScene(name);
        // A load request that leaves no switch pending is taken as refused, and the command fails
        // at once instead of waiting.
        if (!world.sceneSwitchPending())
          return CommandResult::failure(fmt::format("scene '{}' cannot be loaded", name));
        // A scene's own start-up may ask for another load in the same frame and win; ask again
        // a few times, then stop waiting and let the script's checks speak.
        auto retries = std::make_shared<int>(0);
        // The counter is held by a shared pointer so that copies of the condition count together.
        // Each time the switch has settled on another scene, the load is asked for again, up to
        // five times; the sixth such check ends the wait without an error, whatever scene is
        // active.
        return CommandResult::waitUntil([&world, name, before, retries] {
          if (world.time().frameCount <= before || world.sceneSwitchPending()) return false;
          if (world.activeSceneName() == name) return true;
          if (++*retries > 5) return true;
          world.loadScene(name);
          return false;
        });
      });
  console.addCommand("frames", "frames N", "run N frames", [&world](CommandCall& c) {
    if (c.argc() != 1) return c.usageError();
    const int n = c.argInt(0);
    if (n < 0) return CommandResult::failure("frames: N must be 0 or more");
    // At frame 100, "frames 3" is done once the count reaches 103. N = 0 is met immediately.
    const std::int64_t until = world.time().frameCount + n;
    return CommandResult::waitUntil([&world, until] { return world.time().frameCount >= until; });
  });
  console.addCommand(
      "wait", "wait SECONDS", "run frames until SECONDS of game (scaled) time have passed",
      [&world](CommandCall& c) {
        if (c.argc() != 1) return c.usageError();
        const float s = c.argFloat(0);
        if (s < 0) return CommandResult::failure("wait: SECONDS must be 0 or more");
        // This only warns: the wait still begins, and it ends only if something raises the time
        // scale again.
        if (world.time().timeScale <= 0 && s > 0)
          log::warn("wait {}: the time scale is 0, game time stands still", s);
        // The small allowance absorbs rounding in summed frame times. Ten steps of 0.1 add up to
        // just under 1.0, and without it "wait 1" would run one frame too many.
        const double until = world.time().time + s - 1e-9;
        return CommandResult::waitUntil([&world, until] { return world.time().time >= until; });
      });
  console.addCommand(
      "wait_real", "wait_real SECONDS", "run frames until SECONDS of real time have passed",
      [&world](CommandCall& c) {
        if (c.argc() != 1) return c.usageError();
        const float s = c.argFloat(0);
        if (s < 0) return CommandResult::failure("wait_real: SECONDS must be 0 or more");
        // Unscaled time moves on at a time scale of 0, so this wait also works while the game is
        // paused.
        const double until = world.time().unscaledTime + s - 1e-9;
        return CommandResult::waitUntil([&world, until] { return world.time().unscaledTime >= until; });
      });
  console.addCommand("timescale", "timescale [VALUE]", "read or set the global time scale",
                     [&world](CommandCall& c) {
                       if (c.argc() == 1) {
                         const float v = c.argFloat(0);
                         if (v < 0) return CommandResult::failure("timescale: VALUE must be 0 or more");
                         world.setTimeScale(v);
                       } else if (c.argc() > 1) {
                         return c.usageError();
                       }
                       // The value is read back from the world after any change, so the output is
                       // what is in force, not what was typed.
                       c.print(formatFloat(static_cast<float>(world.time().timeScale)));
                       return CommandResult::success();
                     });
  console.addCommand(
      "clock", "clock [DATE TIME]", "read or set the device clock (YYYY/MM/DD HH:MM:SS)",
      [&clock](CommandCall& c) {
        if (c.argc() == 0) {
          c.print(formatDateTime(clock.now()));
          return CommandResult::success();
        }
        // Only a change needs a virtual clock; the plain read above has already returned.
        if (!clock.isVirtual()) return CommandResult::failure("clock: the device clock is real in this run");
        auto t = parseDateTime(c.rest(0));
        if (!t) return CommandResult::failure("clock: expected YYYY/MM/DD HH:MM:SS, got '" + c.rest(0) + "'");
        clock.set(*t);
        c.print(formatDateTime(clock.now()));
        return CommandResult::success();
      });
  console.addCommand("clock_advance", "clock_advance SECONDS",
                     "move the device clock forward (game clocks stay)", [&clock](CommandCall& c) {
                       if (c.argc() != 1) return c.usageError();
                       if (!clock.isVirtual())
                         return CommandResult::failure("clock_advance: the device clock is real in this run");
                       const float s = c.argFloat(0);
                       if (s < 0) return CommandResult::failure("clock_advance: SECONDS must be 0 or more");
                       clock.advance(s);
                       c.print(formatDateTime(clock.now()));
                       return CommandResult::success();
                     });
  // Shared by "get" and "set": it returns the error text, or nullopt once the slot is filled.
  // Object, component and field are resolved in that order, so the message names the first part
  // that failed. Both commands capture a copy of it, which is sound because it holds nothing but
  // the world reference.
  auto resolveField = [&world](CommandCall& c, FieldSlot& slot) -> std::optional<std::string> {
    SceneObject* o = findAnyByPath(world, c.arg(0));
    if (!o) return "no object at '" + c.arg(0) + "'";
    const TypeInfo* t = TypeRegistry::instance().find(c.arg(1));
    // An unknown type name and a component the object lacks both end in a null pointer and give
    // the same message.
    Component* comp = t ? o->getComponent(*t) : nullptr;
    if (!comp) return "'" + c.arg(0) + "' has no component " + c.arg(1);
    std::string why;
    auto found = findFieldPath(*comp, c.arg(2), &why);
    if (!found) return why;
    slot = *found;
    return std::nullopt;
  };
  console.addCommand("get", "get PATH COMPONENT FIELD[/PART...]", "print a component field or a part of it",
                     [resolveField](CommandCall& c) {
                       if (c.argc() != 3) return c.usageError();
                       FieldSlot slot;
                       if (auto e = resolveField(c, slot)) return CommandResult::failure(*e);
                       c.print(fieldToText(slot));
                       return CommandResult::success();
                     });
  console.addCommand("set", "set PATH COMPONENT FIELD[/PART...] VALUE",
                     "write a component field or a part of it (JSON, or text)",
                     [resolveField, &world](CommandCall& c) {
                       if (c.argc() < 4) return c.usageError();
                       FieldSlot slot;
                       if (auto e = resolveField(c, slot)) return CommandResult::failure(*e);
                       // VALUE is everything from the fourth argument on, so JSON or text with
                       // spaces can be given. On failure the pointer is appended to the field
                       // path, which shows the part of the value that was refused.
                       if (auto e = fieldFromText(slot, c.rest(3), world))
                         return CommandResult::failure(c.arg(2) + e->pointer + ": " + e->expected);
                       return CommandResult::success();
                     });
  console.addCommand("text", "text PATH", "print the content of a UI text", [&world](CommandCall& c) {
    if (c.argc() != 1) return c.usageError();
    SceneObject* o = findAnyByPath(world, c.arg(0));
    if (!o) return CommandResult::failure("no object at '" + c.arg(0) + "'");
    Text* t = o->getComponent<Text>();
    if (!t) return CommandResult::failure("'" + c.arg(0) + "' has no Text");
    c.print(t->text);
    return CommandResult::success();
  });
  console.addCommand("find", "find PATH", "print active, inactive or missing for an object path",
                     [&world](CommandCall& c) {
                       if (c.argc() != 1) return c.usageError();
                       SceneObject* o = findAnyByPath(world, c.arg(0));
                       // A missing object is an answer here and not a failure, so a script can
                       // check that something is gone.
                       c.print(!o ? "missing" : o->activeInHierarchy() ? "active" : "inactive");
                       return CommandResult::success();
                     });
  console.addCommand("log_has", "log_has TEXT", "print yes when a recent debug-log line equals TEXT, else no",
                     [](CommandCall& c) {
                       if (c.argc() < 1) return c.usageError();
                       // Both answers count as success; the script has to compare the printed
                       // word.
                       c.print(log::contains(c.rest(0)) ? "yes" : "no");
                       return CommandResult::success();
                     });
  console.addCommand("frame_count", "frame_count", "print the number of frames run so far",
                     [&world](CommandCall& c) {
                       c.print(std::to_string(world.time().frameCount));
                       return CommandResult::success();
                     });
  console.addCommand("active_scene", "active_scene", "print the active scene's name",
                     [&world](CommandCall& c) {
                       c.print(world.activeSceneName());
                       return CommandResult::success();
                     });
  console.addCommand(
      "pref", "pref get KEY [TYPE] | pref set KEY int|float|string VALUE | pref delete KEY | pref keys",
      "read or change the preference store (set and delete save it)", [&prefs](CommandCall& c) {
        if (c.argc() < 1) return c.usageError();
        const std::string& verb = c.arg(0);
        if (verb == "keys") {
          for (const std::string& k : prefs.keys()) c.print(k);
          return CommandResult::success();
        }
        if (c.argc() < 2) return c.usageError();
        const std::string& key = c.arg(1);
        if (verb == "get") {
          // The stored type is the starting point and an explicit TYPE replaces it. It stays empty
          // for a key that is not stored when no TYPE is given.
          std::optional<PrefStore::Type> type = prefs.typeOf(key);
          std::string def;
          if (c.argc() >= 3) {
            type = parsePrefType(c.arg(2));
            if (!type) return CommandResult::failure("pref: TYPE is int, float or string");
          }
          // The lookup is asked only about keys that are not stored, so a saved value wins over
          // the declared default. The default is printed as its own text, without going through
          // the typed reads below.
          if (!prefs.hasKey(key) && prefLookup()) {
            if (auto info = prefLookup()(key)) {
              if (c.argc() < 3) type = static_cast<PrefStore::Type>(info->type);
              def = info->defaultText;
              c.print(def);
              return CommandResult::success();
            }
          }
          if (!type) {
            c.print("");  // missing and unknown: what a string read with the empty default gives
            return CommandResult::success();
          }
          // A key that is not stored gets here only when TYPE was given and the lookup gave no
          // default; it then prints 0 for the number types and an empty line for a string.
          switch (*type) {
            case PrefStore::Type::Int:
              c.print(std::to_string(prefs.getInt(key, 0)));
              break;
            case PrefStore::Type::Float:
              c.print(formatFloat(prefs.getFloat(key, 0.0f)));
              break;
            case PrefStore::Type::String:
              c.print(prefs.getString(key, ""));
              break;
          }
          return CommandResult::success();
        }
        if (verb == "set") {
          if (c.argc() < 4) return c.usageError();
          auto type = parsePrefType(c.arg(2));
          if (!type) return CommandResult::failure("pref: TYPE is int, float or string");
          // A string value may hold several words, while the number types read only the fourth
          // argument.
          const std::string value = c.rest(3);
          if (*type == PrefStore::Type::Int) {
            const int v = c.argInt(3);
            prefs.setInt(key, v);
          } else if (*type == PrefStore::Type::Float) {
            prefs.setFloat(key, c.argFloat(3));
          } else {
            prefs.setString(key, value);
          }
          // Saving right away means the change does not depend on a later save by the game.
          prefs.save();
          return CommandResult::success();
        }
        if (verb == "delete") {
          prefs.deleteKey(key);
          prefs.save();
          return CommandResult::success();
        }
        return c.usageError();
      });
}

}  // namespace dl
