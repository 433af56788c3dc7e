#pragma once
// A map as its designer describes it: ground, wall ring, buildings, props and the marker spots
// the match code looks for. Positions on the ground are (x, z) pairs; heights are above the
// ground's top (y = 0).
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace mapgen {

struct V2 {
  double x = 0.0;
  double z = 0.0;
};

struct V3 {
  double x = 0.0;
  double y = 0.0;
  double z = 0.0;
};

struct Ground {
  V2 size;
  double thickness = 0.4;
  std::string paint = "ground";
  int pattern = 2;
  double patternScale = 1.5;
  double patternStrength = 0.12;
};

struct Sun {
  V3 rotation{50.0, 35.0, 0.0};
  nlohmann::ordered_json color = nlohmann::ordered_json::array({1.0, 0.95, 0.85});
  double intensity = 0.9;
};

enum class Side { North, South, East, West };

struct Gate {
  Side side = Side::South;
  double offset = 0.0;  // of the gap's middle from the side's middle, toward +x or +z
  double width = 6.0;
  std::string source;  // JSON pointer of the entry
};

struct Compound {
  V2 center;
  V2 size;  // outer faces of the ring
  double wallHeight = 3.5;
  double thickness = 0.6;
  double segment = 4.0;  // rough length of one wall piece
  std::vector<Gate> gates;
};

enum class HouseStyle { Solid, Open, Porch, Block, Ruin };

// Game components for an object, each {"type", "fields", "enabled"}, copied into the scene as
// written (the engine refuses a scene naming an unknown type, so only the game's own data
// adds them).
using ComponentList = std::vector<nlohmann::ordered_json>;

struct House {
  std::string name;
  V2 position;
  V2 size;               // width along its local x, depth along its local z; the door is on the -z face
  double height = 3.25;  // eaves (solid, porch), wall top (open, the highest piece of a ruin), roof (block)
  double rotation = 0.0;
  HouseStyle style = HouseStyle::Solid;
  std::optional<nlohmann::ordered_json> color;  // tints the walls
  double doorWidth = 2.0;
  double doorHeight = 2.4;
  bool backDoor = false;
  double porchDepth = 2.5;
  double porchWidth = 0.0;  // 0: 0.6 of the width
  double porchHeight = 2.6;
  int floors = 0;          // block: storeys of windows; 0 for one per 3.2 m
  bool shopfront = false;  // block: a glazed ground floor under an awning on the door's face
  std::optional<nlohmann::ordered_json> awning;  // its colour; the accent slot when unset
  int seed = 0;                                  // ruin: which of the broken-wall patterns
  std::string source;
};

struct Wall {
  std::string name;
  V2 from;
  V2 to;
  double height = 2.5;
  double thickness = 0.4;
  std::string source;
};

struct Crate {
  V2 position;
  double size = 1.0;
  double rotation = 0.0;
  int stack = 1;
  std::string source;
};

struct Barrel {
  V2 position;
  std::optional<nlohmann::ordered_json> color;
  std::string source;
};

struct Tree {
  V2 position;
  double rotation = 0.0;
  double scale = 1.0;
  std::string source;
};

struct Fountain {
  V2 position;
  double size = 4.0;  // side of the square basin
  double height = 0.7;
  double rotation = 0.0;
  std::string source;
};

struct Path {
  V2 from;
  V2 to;
  double width = 2.4;
  std::string paint = "concrete";  // empty when `color` alone tints it
  std::optional<nlohmann::ordered_json> color;
  double dash = 0.0;  // > 0: dashes this long with gaps of `gap` (road markings)
  double gap = 0.0;
  std::string source;
};

enum class VehicleKind { Car, Van };

struct Vehicle {
  VehicleKind kind = VehicleKind::Car;
  V2 position;
  double rotation = 0.0;  // 0: the bonnet toward +z
  std::optional<nlohmann::ordered_json> color;
  bool burnt = false;
  std::string source;
};

// A heap of broken slabs, low enough to shoot over.
struct Rubble {
  V2 position;
  V2 size{3.0, 2.0};
  double height = 0.9;
  double rotation = 0.0;
  std::string source;
};

// Logs stacked on their sides in rows, each row one log shorter than the one below: the
// timber of a lumber yard, low cover to shoot over.
struct LogPile {
  V2 position;
  double length = 4.0;  // of the logs, along the pile's local x
  int rows = 3;         // logs in the bottom row, and rows in all
  double diameter = 0.4;
  double rotation = 0.0;
  std::string source;
};

struct Lamp {
  V2 position;
  double rotation = 0.0;  // the arm reaches toward local +z
  double height = 4.5;
  bool lit = true;
  nlohmann::ordered_json color = "#ffd9a0";
  double intensity = 1.2;
  double range = 10.0;
  std::string source;
};

// A fire burning in a barrel: flames, smoke and a flickerless warm light.
struct Fire {
  V2 position;
  nlohmann::ordered_json color = "#ff9a4a";
  double intensity = 1.6;
  double range = 9.0;
  bool smoke = true;
  std::string source;
};

// A hole in the ground, lined and floored, with a trigger volume in its bottom that ends the
// match for whatever falls in. Axis-aligned, so the ground is cut into plain tiles around it.
struct Pit {
  std::string name;
  V2 position;
  V2 size;
  double depth = 3.0;           // from the ground's top to the floor's top
  std::optional<double> water;  // depth of the water surface below the ground's top
  double triggerDepth = 1.0;    // of the trigger's top below the ground's top (water: its surface)
  nlohmann::ordered_json waterColor = "#3f6f86";
  ComponentList components;
  std::string source;
};

// An open line the checks keep clear: a soldier's eye 2.5 m over `from` sees a player's body
// 1.25 m over `to`.
struct SightLine {
  std::string name;
  V2 from;
  V2 to;
  std::string source;
};

// The scene object the match's soldiers report to, and what runs on it.
struct Spawner {
  bool present = false;
  std::string name = "SpawEnemyMission";
  std::optional<V2> position;  // the compound's centre when unset
  ComponentList components;
  std::string source;
};

struct Spot {
  V2 position;
  double rotation = 0.0;
  std::string source;
};

// The boss of an endless map: where it stands when a boss level begins and the points it
// walks between. Its template takes the patrol points as references to marker objects.
struct Boss {
  bool present = false;
  V2 position;
  double rotation = 0.0;
  std::vector<Spot> patrol;
  std::string source;
};

struct Pickup {
  std::string kind;  // one of pickupKinds()
  V2 position;
  double rotation = 0.0;
  std::string source;
};

struct Courtyard {
  std::string name;
  V2 center;
  std::string source;
};

struct PlayerStart {
  V2 position;
  double rotation = 0.0;
  // Of the template's root above the ground: the player template hangs its feet this far below.
  double height = 1.25;
  std::string source;
};

struct LossVolume {
  double gap = 6.0;  // between the ground's underside and the volume's top
  double height = 4.0;
  double margin = 30.0;  // beyond the ground's edges on every side
  // Game components for the volume (what ends the match), copied as written.
  ComponentList components;
};

struct MapDescription {
  nlohmann::ordered_json settings = nlohmann::ordered_json::object();
  Sun sun;
  Ground ground;
  int terrainLayer = 0;
  Compound compound;
  std::vector<House> houses;
  std::vector<Wall> walls;
  std::vector<Crate> crates;
  std::vector<Barrel> barrels;
  std::vector<Tree> trees;
  std::vector<Fountain> fountains;
  std::vector<Path> paths;
  std::vector<Vehicle> vehicles;
  std::vector<Rubble> rubble;
  std::vector<LogPile> logPiles;
  std::vector<Lamp> lamps;
  std::vector<Fire> fires;
  std::vector<Pit> pits;
  PlayerStart playerStart;
  std::vector<Spot> spawnNodes;
  std::vector<Spot> waypoints;
  std::vector<Pickup> pickups;
  std::vector<Spot> practiceTargets;
  std::vector<Courtyard> courtyards;
  std::vector<SightLine> sightLines;
  LossVolume lossVolume;
  Spawner spawner;
  // The object pool's template: the mission pool, or the endless one with the enemies in it.
  std::string pool = "Match/Pool";
  Boss boss;
  std::vector<nlohmann::ordered_json> extras;
};

// The pickup kinds, each the name of its template under "Items/".
const std::vector<std::string>& pickupKinds();
const char* sideName(Side side);

}  // namespace mapgen
