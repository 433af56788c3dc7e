#pragma once
// The rig templates: bone hierarchies with figure part meshes and an Animation on the root.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace riggen {

struct OutputFile {
  std::string path;  // relative: "templates/Rigs/Soldier.json", "resources/Anims/Soldier.json"
  std::string text;
};

nlohmann::ordered_json humanoidTemplate(const std::string& rig);
nlohmann::ordered_json weaponArmsTemplate();
nlohmann::ordered_json weaponHolderTemplate();

// Every file the generator writes, in a fixed order.
std::vector<OutputFile> allOutputs();
std::string dumpJson(const nlohmann::ordered_json& j);

}  // namespace riggen
