#pragma once
// The generated scene as a tree of plain objects, before it becomes JSON: what the writer
// prints and what the layout checks measure.
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "MapDescription.h"

namespace mapgen {

struct MeshPart {
  std::string mesh;
  std::string paint;  // palette slot tinting the whole mesh; empty keeps the mesh's own slots
  std::optional<nlohmann::ordered_json> color;
  int pattern = 0;
  double patternScale = 1.0;
  double patternStrength = 0.25;
  bool unlit = false;  // glowing things: a lamp's glass
};

struct ColliderPart {
  V3 size{1.0, 1.0, 1.0};  // local units, scaled with the object like the engine does
  V3 center;
  bool trigger = false;
};

struct LightPart {
  nlohmann::ordered_json color;
  double intensity = 1.0;
  bool point = false;  // else directional
  double range = 10.0;
};

// Only leaves carry a scale, and every object below the roots turns about y alone, so a
// collider's world box is its parent's pose, then its own.
struct SceneNode {
  std::string name;
  std::string tag;
  int layer = 0;
  V3 position;
  V3 rotation;  // Euler degrees; only the sun tilts
  V3 scale{1.0, 1.0, 1.0};
  std::optional<MeshPart> mesh;
  std::optional<ColliderPart> collider;
  std::optional<LightPart> light;
  std::vector<nlohmann::ordered_json> effects;         // engine components written as they are (particles)
  std::vector<nlohmann::ordered_json> gameComponents;  // copied after the engine's own ones
  std::string templatePath;                            // a template instance when set
  std::vector<nlohmann::ordered_json> overrides;       // the instance's "overrides", as written
  std::string source;                                  // description entry it came from
  bool keepEmpty = false;  // written even with nothing on it: an object the game looks up by name
  std::vector<SceneNode> children;
};

struct Layout {
  std::vector<SceneNode> roots;
  std::vector<nlohmann::ordered_json> extras;  // copied after the roots as they are
};

}  // namespace mapgen
