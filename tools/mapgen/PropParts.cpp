/*
 * Builds one group per kind of prop, with a child for each entry of the description; an empty list
 * leaves an empty group. An entry's node stands on the ground at its position, and its pieces are
 * placed in metres relative to it, so they move and turn with it. Pieces that block are solids on
 * the map's terrain layer, the others are decor without a collider. Each piece carries the entry's
 * source, which lets a box be traced back to the description.
 */
#include "PropParts.h"

#include <string>

#include "LayoutBuilder.h"
#include "PartBuilder.h"

namespace mapgen {

namespace {

using json = nlohmann::ordered_json;
using parts::decor;
using parts::meshOf;

// The paint slot stays empty so that the explicit colour is the one written for the mesh.
MeshPart tinted(const json& color) {
  MeshPart m = meshOf("box", "");
  m.color = color;
  return m;
}

// A box of the vehicle from `lo` to `hi` metres up whose collider reaches down to the ground,
// so nothing walks or shoots under the body.
SceneNode bodyDownToGround(int layer, const std::string& name, const std::string& source, const json& color,
                           V3 size, double lo, double z) {
  const double h = size.y;
  const double c = lo + h * 0.5;
  // The collider is sized in local units, which the node's scale stretches, so metres are divided
  // by the height. For the car, 0.62 high from 0.33, the middle is at 0.64 and below is 1.032: the
  // collider is 1.532 units or 0.95 m tall, and its centre drops 0.165 m, so it spans 0 to 0.95.
  // This needs a parent standing at height 0 and a height above zero.
  const double below = c / h;  // local units from the mesh's middle to the ground
  MeshPart m = tinted(color);
  m.pattern = 2;
  m.patternScale = 0.4;
  m.patternStrength = 0.1;
  return parts::solid(layer, name, source, m, V3{0, c, z}, 0, size, V3{1, 0.5 + below, 1},
                      V3{0, (0.5 - below) * 0.5, 0});
}

struct VehicleShape {
  double length, width, wheelbase, wheel;
};

// Cylinders stand along y; a quarter turn about z lays each wheel's axle across the vehicle.
void addWheels(SceneNode& v, const VehicleShape& s, const Vehicle& src, const json& color) {
  MeshPart tyre = meshOf("cylinder", "");
  tyre.color = color;
  // A wheel is 0.24 wide, so for a car 1.8 wide it spans 0.68 to 0.92 from the middle and stands 2
  // cm out of the body's side.
  const double x = s.width * 0.5 - 0.1;
  int k = 0;
  for (double side : {-1.0, 1.0})
    for (double end : {-1.0, 1.0})
      v.children.push_back(decor("Wheel" + std::to_string(++k), src.source, tyre,
                                 V3{side * x, s.wheel * 0.5, end * s.wheelbase * 0.5},
                                 V3{s.wheel, 0.24, s.wheel}, V3{0, 0, 90}));
}

}  // namespace

SceneNode buildVehicles(const MapDescription& map) {
  SceneNode root = parts::group("Vehicles");
  const int layer = map.terrainLayer;
  for (std::size_t i = 0; i < map.vehicles.size(); ++i) {
    const Vehicle& src = map.vehicles[i];
    SceneNode v = parts::group((src.kind == VehicleKind::Van ? "Van" : "Car") + std::to_string(i + 1));
    v.position = V3{src.position.x, 0, src.position.z};
    v.rotation = V3{0, src.rotation, 0};
    v.source = src.source;
    // A colour in the description wins over the burnt one, but windows and tyres still follow the
    // burnt flag.
    const json paint = src.color ? *src.color : json(src.burnt ? "#3b312b" : "#8a9099");
    const json windows = src.burnt ? json("#171514") : json("#2d3a44");
    const json tyres = src.burnt ? json("#2a2421") : json("#1c1c1e");
    if (src.kind == VehicleKind::Car) {
      const VehicleShape s{4.3, 1.8, 2.6, 0.64};
      v.children.push_back(
          bodyDownToGround(layer, "Body", src.source, paint, V3{s.width, 0.62, s.length}, 0.33, 0));
      // The cabin stands on the body, whose top is at 0.33 + 0.62 = 0.95, and reaches 1.45, where
      // the drawn roof begins. Changing the body's height means moving both.
      v.children.push_back(parts::solid(layer, "Cabin", src.source, tinted(windows),
                                        V3{0, 0.95 + 0.25, -0.25}, 0, V3{s.width - 0.2, 0.5, 2.3}));
      v.children.push_back(
          decor("Roof", src.source, tinted(paint), V3{0, 1.49, -0.3}, V3{s.width - 0.18, 0.08, 1.8}));
      addWheels(v, s, src, tyres);
    } else {
      // Body and bonnet meet at z = 1.25: the body runs from -2.45 to 1.25, the bonnet from there
      // to 2.45, 4.9 in all. The windscreen sits on that joint, above the bonnet's top at 1.1.
      const VehicleShape s{4.9, 2.0, 3.0, 0.7};
      // The box behind the cab, then the bonnet before it.
      v.children.push_back(
          bodyDownToGround(layer, "Body", src.source, paint, V3{s.width, 1.85, 3.7}, 0.35, -0.6));
      v.children.push_back(
          bodyDownToGround(layer, "Bonnet", src.source, paint, V3{s.width, 0.75, 1.2}, 0.35, 1.85));
      v.children.push_back(
          decor("Windscreen", src.source, tinted(windows), V3{0, 1.6, 1.27}, V3{s.width - 0.25, 0.8, 0.06}));
      // Each pane reaches from 2 cm inside the body's side to 4 cm outside it, so it shows without
      // a gap behind it.
      for (double side : {-1.0, 1.0})
        v.children.push_back(decor(side < 0 ? "WindowLeft" : "WindowRight", src.source, tinted(windows),
                                   V3{side * (s.width * 0.5 + 0.01), 1.6, 0.6}, V3{0.06, 0.7, 1.0}));
      addWheels(v, s, src, tyres);
    }
    root.children.push_back(v);
  }
  return root;
}

SceneNode buildRubble(const MapDescription& map) {
  SceneNode root = parts::group("Rubble");
  const int layer = map.terrainLayer;
  for (std::size_t i = 0; i < map.rubble.size(); ++i) {
    const Rubble& r = map.rubble[i];
    SceneNode heap = parts::group("Heap" + std::to_string(i + 1));
    heap.position = V3{r.position.x, 0, r.position.z};
    heap.rotation = V3{0, r.rotation, 0};
    heap.source = r.source;
    // Three slabs, each smaller, a little turned and lying on the one below.
    struct Slab {
      double w, h, d, x, z, yaw;
    };
    const double w = r.size.x, d = r.size.z, h = r.height;
    // The height shares 0.45, 0.33 and 0.22 add up to 1, so the heap ends exactly at its given
    // height; keep that sum when changing one. A heap 1 m high has its joints at 0.45 and 0.78.
    const Slab slabs[] = {{w, h * 0.45, d, 0, 0, 0},
                          {w * 0.66, h * 0.33, d * 0.62, w * 0.06, -d * 0.05, 14},
                          {w * 0.38, h * 0.22, d * 0.36, -w * 0.08, d * 0.07, -19}};
    double y = 0;
    for (int k = 0; k < 3; ++k) {
      const Slab& s = slabs[k];
      MeshPart m = meshOf("box", "concrete");
      m.pattern = 2;
      m.patternScale = 0.35;
      m.patternStrength = 0.3;
      heap.children.push_back(parts::solid(layer, "Slab" + std::to_string(k + 1), r.source, m,
                                           V3{s.x, y + s.h * 0.5, s.z}, s.yaw, V3{s.w, s.h, s.d}));
      // y is the top of the stack so far, on which the next slab is laid.
      y += s.h;
    }
    root.children.push_back(heap);
  }
  return root;
}

namespace {

// Rows packed as logs settle, each resting in the grooves of the row below.
double logPileHeight(const LogPile& l) {
  // Touching logs of one diameter have rows sqrt(3)/2, about 0.866, of a diameter apart. Three
  // rows of 0.4 m logs stand 0.4 * 2.732 = 1.093 m high, not 1.2. The formula expects at least one
  // row.
  return l.diameter * (1.0 + (l.rows - 1) * 0.866);
}

}  // namespace

SceneNode buildLogPiles(const MapDescription& map) {
  SceneNode root = parts::group("LogPiles");
  for (std::size_t i = 0; i < map.logPiles.size(); ++i) {
    const LogPile& l = map.logPiles[i];
    SceneNode pile = parts::group("Pile" + std::to_string(i + 1));
    pile.position = V3{l.position.x, 0, l.position.z};
    pile.rotation = V3{0, l.rotation, 0};
    pile.source = l.source;
    // The bottom row holds as many logs as there are rows, so its width is the depth of the pile.
    const double d = l.diameter, depth = l.rows * d, height = logPileHeight(l);
    // One solid box round the whole pile, drawn as the stack's dark heart between the logs
    // (colliders turn about y only, so the lying logs themselves are drawn only).
    const double core = 0.7;
    MeshPart heart = meshOf("box", "bark");
    // The mesh is shrunk to stay hidden between the logs, and the collider's size is the inverse
    // of that scale, so it still covers the full length, height and depth. With a height of 1.093
    // the box is drawn 0.765 tall, and 0.765 / 0.7 is 1.093 again.
    pile.children.push_back(parts::solid(map.terrainLayer, "Stack", l.source, heart, V3{0, height * 0.5, 0},
                                         0, V3{l.length * 0.98, height * core, depth * core},
                                         V3{1 / 0.98, 1 / core, 1 / core}));
    int n = 0;
    for (int row = 0; row < l.rows; ++row) {
      // Each row has one log fewer than the one below: three rows take 3 + 2 + 1 logs.
      const int logs = l.rows - row;
      for (int k = 0; k < logs; ++k) {
        MeshPart m = meshOf("cylinder", "wood");
        m.pattern = 3;
        m.patternScale = 0.4;
        m.patternStrength = 0.2;
        // Centres each row, so three logs lie at -d, 0 and d, and the two above at -d/2 and d/2,
        // right over the grooves. Row spacing here must match logPileHeight, or the collider no
        // longer fits the logs.
        const double z = (k - (logs - 1) * 0.5) * d;
        const double y = d * 0.5 + row * d * 0.866;
        // Lengths differ a little from log to log, so the ends do not line up like a wall.
        const double len = l.length * (0.96 + 0.02 * ((n * 7) % 3));
        pile.children.push_back(
            decor("Log" + std::to_string(++n), l.source, m, V3{0, y, z}, V3{d, len, d}, V3{0, 0, 90}));
      }
    }
    root.children.push_back(pile);
  }
  return root;
}

SceneNode buildLamps(const MapDescription& map) {
  SceneNode root = parts::group("Lamps");
  for (std::size_t i = 0; i < map.lamps.size(); ++i) {
    const Lamp& l = map.lamps[i];
    SceneNode lamp = parts::group("Lamp" + std::to_string(i + 1));
    lamp.position = V3{l.position.x, 0, l.position.z};
    lamp.rotation = V3{0, l.rotation, 0};
    lamp.source = l.source;
    // Only the post is solid. The arm reaches 1 m along z to the head, and the glass shows 2.5 cm
    // below the head's underside.
    lamp.children.push_back(
        parts::block(map.terrainLayer, "Post", l.source, "metal", V3{}, V3{0.16, l.height, 0.16}));
    lamp.children.push_back(
        decor("Arm", l.source, meshOf("box", "metal"), V3{0, l.height - 0.12, 0.5}, V3{0.08, 0.08, 1.0}));
    lamp.children.push_back(
        decor("Head", l.source, meshOf("box", "metal"), V3{0, l.height - 0.22, 1.0}, V3{0.34, 0.16, 0.5}));
    MeshPart glow = meshOf("box", "");
    // The unlit flag is about drawing, not about the lamp being off: a burning lamp's glass glows
    // in the light's colour, while a dark one is shaded grey and gets no light node.
    glow.color = l.lit ? l.color : json("#6d6a60");
    glow.unlit = l.lit;
    lamp.children.push_back(decor("Glass", l.source, glow, V3{0, l.height - 0.31, 1.0}, V3{0.26, 0.03, 0.4}));
    if (l.lit) {
      SceneNode light = parts::group("Light");
      light.position = V3{0, l.height - 0.5, 1.0};
      light.light = LightPart{l.color, l.intensity, true, l.range};
      light.source = l.source;
      lamp.children.push_back(light);
    }
    root.children.push_back(lamp);
  }
  return root;
}

SceneNode buildFires(const MapDescription& map) {
  SceneNode root = parts::group("Fires");
  for (std::size_t i = 0; i < map.fires.size(); ++i) {
    const Fire& f = map.fires[i];
    SceneNode fire = parts::group("Fire" + std::to_string(i + 1));
    fire.position = V3{f.position.x, 0, f.position.z};
    fire.source = f.source;
    // The collider takes its measures from the barrel mesh, so it follows a change there. At scale
    // 1 its local units are metres, and lifting it by h / 2 makes it reach from the ground to the
    // rim.
    const double r = MeshSizes::barrelRadius(), h = MeshSizes::barrelHeight();
    MeshPart barrel = meshOf("barrel", "");
    barrel.color = "#4a3b33";
    fire.children.push_back(parts::solid(map.terrainLayer, "Barrel", f.source, barrel, V3{}, 0, V3{1, 1, 1},
                                         V3{2 * r, h, 2 * r}, V3{0, h * 0.5, 0}));
    SceneNode flames = parts::group("Flames");
    flames.position = V3{0, h + 0.05, 0};
    flames.source = f.source;
    // The text has to stay valid JSON, as this parse throws on a mistake. The component is passed
    // on to the scene as it is.
    flames.effects.push_back(json::parse(R"({"type": "ParticleSystem", "fields": {
      "loop": true, "playOnEnable": true, "duration": 1, "rateOverTime": 30, "lifetime": [0.35, 0.7],
      "startSpeed": [0.05, 0.3], "startVelocity": [0, 1.3, 0], "spreadAngle": 180, "shapeRadius": 0.22,
      "startSize": [0.25, 0.45], "endSize": 0.2, "startColor": [1, 0.78, 0.32, 0.9],
      "endColor": [0.9, 0.22, 0.05, 0], "gravity": -0.12, "drag": 1, "maxParticles": 40, "additive": true}})"));
    fire.children.push_back(flames);
    if (f.smoke) {
      SceneNode smoke = parts::group("Smoke");
      smoke.position = V3{0, h + 0.6, 0};
      smoke.source = f.source;
      smoke.effects.push_back(json::parse(R"({"type": "ParticleSystem", "fields": {
        "loop": true, "playOnEnable": true, "duration": 1, "rateOverTime": 5, "lifetime": [3, 5],
        "startSpeed": [0.05, 0.2], "startVelocity": [0.25, 1.2, 0.1], "spreadAngle": 180, "shapeRadius": 0.2,
        "startSize": [0.5, 0.8], "endSize": 5, "startColor": [0.13, 0.12, 0.11, 0.5],
        "endColor": [0.22, 0.2, 0.19, 0], "gravity": -0.02, "drag": 0.3, "maxParticles": 30}})"));
      fire.children.push_back(smoke);
    }
    // The light does not depend on the smoke: a fire without smoke still shines.
    SceneNode light = parts::group("Light");
    light.position = V3{0, h + 0.6, 0};
    light.light = LightPart{f.color, f.intensity, true, f.range};
    light.source = f.source;
    fire.children.push_back(light);
    root.children.push_back(fire);
  }
  return root;
}

}  // namespace mapgen
