/*
 * Builds the generator's full list of files in memory and lays out their JSON text, leaving the
 * disk to the caller. Each template or clip set becomes a JSON tree, which is written out
 * recursively, with a test at each level of whether the value fits on one line or is broken up.
 * The path prefixes matter to the caller, which tells clip sets from templates by "resources/".
 */
#include <algorithm>

#include "Clips.h"
#include "Rigs.h"

namespace riggen {

namespace {

bool flat(const nlohmann::ordered_json& j) {
  return !j.is_structured() ||
         (j.is_array() && std::none_of(j.begin(), j.end(), [](const auto& e) { return e.is_structured(); }));
}

// Keys, vectors and small components stay on one line: clip files are mostly keys, and one
// key a line keeps them readable and their diffs small.
bool oneLine(const nlohmann::ordered_json& j) {
  // A flat array passes here at any length; the limit below applies to objects alone.
  if (flat(j)) return true;
  // An array that holds objects, such as a list of children, is broken up however short it is.
  if (!j.is_object()) return false;
  for (const auto& e : j) {
    if (flat(e)) continue;
    if (!e.is_object() || !std::all_of(e.begin(), e.end(), [](const auto& v) { return flat(v); }))
      return false;
  }
  // Measures the compact text without its indent and key, so the printed line can be longer than
  // 110.
  return j.dump().size() <= 110;
}

void write(const nlohmann::ordered_json& j, int depth, std::string& out) {
  if (oneLine(j)) {
    out += j.dump();
    return;
  }
  const std::string pad(static_cast<std::size_t>(depth + 1) * 2, ' ');
  const bool object = j.is_object();
  out += object ? "{\n" : "[\n";
  bool first = true;
  for (auto it = j.begin(); it != j.end(); ++it) {
    if (!first) out += ",\n";
    first = false;
    out += pad;
    if (object) out += nlohmann::ordered_json(it.key()).dump() + ": ";
    write(*it, depth + 1, out);
  }
  out += "\n" + std::string(static_cast<std::size_t>(depth) * 2, ' ') + (object ? "}" : "]");
}

}  // namespace

std::string dumpJson(const nlohmann::ordered_json& j) {
  std::string out;
  write(j, 0, out);
  return out + "\n";
}

std::vector<OutputFile> allOutputs() {
  std::vector<OutputFile> out;
  for (const char* rig : {"Soldier", "Terrorist", "Zombie", "Boss"})
    out.push_back({std::string("templates/Rigs/") + rig + ".json", dumpJson(humanoidTemplate(rig))});
  out.push_back({"templates/Rigs/WeaponArms.json", dumpJson(weaponArmsTemplate())});
  out.push_back({"templates/Rigs/WeaponHolder.json", dumpJson(weaponHolderTemplate())});
  // Both riflemen's rigs have the Pelvis chain, so their clips need the longer paths; the zombie
  // and the boss keep the plain ones.
  out.push_back({"resources/Anims/Soldier.json", dumpJson(clipSetJson(onAimingRig(infantryClips(false))))});
  out.push_back({"resources/Anims/Terrorist.json", dumpJson(clipSetJson(onAimingRig(infantryClips(true))))});
  out.push_back({"resources/Anims/Zombie.json", dumpJson(clipSetJson(zombieClips()))});
  out.push_back({"resources/Anims/Boss.json", dumpJson(clipSetJson(bossClips()))});
  out.push_back({"resources/Anims/WeaponArms.json", dumpJson(clipSetJson(weaponArmsClips()))});
  out.push_back({"resources/Anims/WeaponHolder.json", dumpJson(clipSetJson(weaponHolderClips()))});
  return out;
}

}  // namespace riggen
