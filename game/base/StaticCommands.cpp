/*
 * Makes the fields of Static reachable from the console. addCvars binds each field to a cvar, and
 * the `static` command turns its words into one of those cvar names, then reads or sets that cvar.
 * Only resetParam bypasses the cvars and calls Static directly. The cvars are registered first,
 * because the command's array branches dereference the lookup result and count on every entry
 * being there.
 */
#include "game/base/StaticCommands.h"

#include <fmt/format.h>

#include <string>

#include "engine/console/Console.h"
#include "engine/console/ValueText.h"
#include "game/base/Static.h"
#include "game/base/WeaponSlots.h"

namespace game {
namespace {

// Static::bullet and Static::hasGun must each hold at least this many entries. The "0..5" in the
// index error below is written out by hand and has to follow a change here.
constexpr std::size_t kGuns = 6;

std::string cvarName(const std::string& field) {
  return "static." + field;
}

// Registration and lookup both build names here, so they agree: ("bullet", 2) gives
// "static.bullet.2".
std::string entryName(const std::string& array, std::size_t gunIndex) {
  return fmt::format("static.{}.{}", array, gunIndex);
}

// The weapon object of a gun index, for help texts.
std::string_view gunName(std::size_t gunIndex) {
  // The knife and grenade slots carry -1, which no index from 0 to 5 equals, so they are skipped;
  // index 2 gives "M4a1".
  for (const WeaponSlot& s : kWeaponSlots)
    if (s.gunIndex == static_cast<int>(gunIndex)) return s.name;
  return "?";
}

void addCvars(dl::Console& console) {
  using dl::Cvar;
  console.addCvar(
      Cvar::bindBool(cvarName("isMissionMode"), Static::isMissionMode, "mission mode (1) or endless (0)"));
  console.addCvar(Cvar::bindInt(cvarName("score"), Static::score, "score of the running match"));
  console.addCvar(
      Cvar::bindFloat(cvarName("sensitivity"), Static::sensitivity, "camera look sensitivity factor"));
  console.addCvar(Cvar::bindInt(cvarName("numGrenade"), Static::numGrenade, "grenades the player carries"));
  for (std::size_t i = 0; i < kGuns; ++i) {
    console.addCvar(Cvar::bindBool(entryName("hasGun", i), Static::hasGun[i],
                                   fmt::format("the player owns gun index {} ({})", i, gunName(i))));
    console.addCvar(
        Cvar::bindInt(entryName("bullet", i), Static::bullet[i],
                      fmt::format("ammunition of gun index {} ({}), loaded or not", i, gunName(i))));
  }
  console.addCvar(Cvar::bindInt(cvarName("level"), Static::level, "current mission or endless level"));
  console.addCvar(Cvar::bindInt(cvarName("mapCurrent"), Static::mapCurrent, "selected mission map"));
  console.addCvar(Cvar::bindString(cvarName("sceneMissionName"), Static::sceneMissionName,
                                   "scene of the selected mission map"));
  console.addCvar(
      Cvar::bindString(cvarName("sceneName"), Static::sceneName, "scene the loading scene loads next"));
  console.addCvar(Cvar::bindInt(cvarName("numKilledEnemy"), Static::numKilledEnemy,
                                "enemies killed in this level or mission"));
  console.addCvar(Cvar::bindBool(cvarName("autoFire"), Static::autoFire,
                                 "aim indicator: cast the aim ray and colour the crosshair"));
}

// What the short spelling prints: switches as true/false, the rest as the cvar does.
std::string shown(const dl::Cvar& v) {
  if (v.type() == dl::Cvar::Type::Bool) return v.getBool() ? "true" : "false";
  return v.text();
}

// Prints the cvar, or sets it from the words from `first` on.
dl::CommandResult readOrWrite(dl::CommandCall& c, dl::Cvar& v, std::size_t first) {
  // argc counts the words after `static`. "static level" has 1 and `first` is 1, so it prints;
  // "static bullet 2 50" has 3 and `first` is 2, so it sets.
  if (c.argc() == first) {
    c.print(shown(v));
    return dl::CommandResult::success();
  }
  if (auto error = v.setText(c.rest(first))) return dl::CommandResult::failure(*error);
  return dl::CommandResult::success();
}

}  // namespace

void registerStaticCommands(dl::Console& console) {
  addCvars(console);
  console.addCommand(
      "static", "static FIELD [VALUE] | static bullet|hasGun INDEX [VALUE] | static resetParam",
      "read or write a field of the match record (the cvars static.FIELD)", [&console](dl::CommandCall& c) {
        if (c.argc() < 1) return c.usageError();
        const std::string& f = c.arg(0);
        // Tested before the field lookup, so this word is reserved and cannot name a field.
        if (f == "resetParam") {
          Static::resetParam();
          return dl::CommandResult::success();
        }
        // Arrays: the whole list, or one entry by gun index.
        if (f == "bullet" || f == "hasGun") {
          if (c.argc() == 1) {
            std::string list = "[";
            for (std::size_t i = 0; i < kGuns; ++i)
              list += (i ? "," : "") + shown(*console.findCvar(entryName(f, i)));
            c.print(list + "]");
            return dl::CommandResult::success();
          }
          const auto index = dl::parseInt(c.arg(1));
          // The range check has to precede the cast and the unchecked dereference below: "-1" and
          // "6" stop here, while 0 to 5 have cvars from addCvars.
          if (!index || *index < 0 || *index >= static_cast<int>(kGuns))
            return dl::CommandResult::failure(
                fmt::format("static {}: expected a gun index 0..5, got '{}'", f, c.arg(1)));
          return readOrWrite(c, *console.findCvar(entryName(f, static_cast<std::size_t>(*index))), 2);
        }
        // The name is simply glued on, so "bullet.2" also works here and reaches the same cvar as
        // "bullet 2".
        dl::Cvar* v = console.findCvar(cvarName(f));
        if (!v) return dl::CommandResult::failure("static: no field '" + f + "'");
        return readOrWrite(c, *v, 1);
      });
}

}  // namespace game
