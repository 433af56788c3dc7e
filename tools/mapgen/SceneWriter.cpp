/*
 * Turns a layout into the scene's JSON and then into text. sceneJson walks the tree, with object
 * building each node and components its parts; sceneText hands the finished value to write, which
 * chooses the line breaks. Values equal to their defaults are mostly left out, and keys keep the
 * order in which they were added. In geometry-only mode, templates, overrides, game components and
 * extras are dropped.
 */
#include "SceneWriter.h"

#include <algorithm>
#include <cmath>

namespace mapgen {

using json = nlohmann::ordered_json;

namespace {

json num(double v) {
  const double r = std::round(v * 10000.0) / 10000.0;
  if (r == 0.0) return 0;  // never "-0"
  if (r == std::floor(r) && std::abs(r) < 1e9) return static_cast<long long>(r);
  return r;
}

// A colour as the description gave it ("#RRGGBB" or numbers), its numbers written like ours.
json colour(const json& c) {
  if (!c.is_array()) return c;
  json out = json::array();
  for (const json& e : c) out.push_back(e.is_number() ? num(e.get<double>()) : e);
  return out;
}

json vec(const V3& v) {
  return json::array({num(v.x), num(v.y), num(v.z)});
}

// Compares the rounded values, so an offset of 0.00003, which would print as 0, counts as zero and
// is left out.
bool isZero(const V3& v) {
  return num(v.x) == 0 && num(v.y) == 0 && num(v.z) == 0;
}

bool isOne(const V3& v) {
  return num(v.x) == 1 && num(v.y) == 1 && num(v.z) == 1;
}

json components(const SceneNode& n, const WriteOptions& o) {
  json list = json::array();
  if (n.light) {
    json f = json::object();
    f["type"] = n.light->point ? 1 : 0;
    f["color"] = colour(n.light->color);
    f["intensity"] = num(n.light->intensity);
    if (n.light->point) f["range"] = num(n.light->range);
    list.push_back(json{{"type", "Light"}, {"fields", f}});
  }
  if (n.mesh) {
    const MeshPart& m = *n.mesh;
    json f = json::object();
    f["mesh"] = m.mesh;
    if (!m.paint.empty()) f["paint"] = m.paint;
    if (m.color) f["color"] = colour(*m.color);
    if (m.pattern != 0) {
      f["pattern"] = m.pattern;
      f["patternScale"] = num(m.patternScale);
      f["patternStrength"] = num(m.patternStrength);
    }
    if (m.unlit) f["unlit"] = true;
    list.push_back(json{{"type", "MeshRenderer"}, {"fields", f}});
  }
  if (n.collider) {
    const ColliderPart& c = *n.collider;
    json f = json::object();
    if (!isOne(c.size)) f["size"] = vec(c.size);
    if (!isZero(c.center)) f["center"] = vec(c.center);
    if (c.trigger) f["isTrigger"] = true;
    // A unit collider at the origin that is no trigger has nothing to state and is written without
    // "fields".
    json comp{{"type", "BoxCollider"}};
    if (!f.empty()) comp["fields"] = f;
    list.push_back(comp);
  }
  // Effects stay in a geometry-only scene; game components do not.
  for (const json& c : n.effects) list.push_back(c);
  if (!o.geometryOnly)
    for (const json& c : n.gameComponents) list.push_back(c);
  return list;
}

json object(const SceneNode& n, const WriteOptions& o) {
  json j = json::object();
  const bool instance = !n.templatePath.empty() && !o.geometryOnly;
  if (instance) j["template"] = n.templatePath;
  std::string name = n.name;
  // A stand-in keeps the template's own root name when the instance does not rename it.
  if (name.empty() && !instance) name = n.templatePath.substr(n.templatePath.rfind('/') + 1);
  if (!name.empty()) j["name"] = name;
  if (!n.tag.empty()) j["tag"] = n.tag;
  if (n.layer != 0) j["layer"] = n.layer;
  if (!isZero(n.position)) j["position"] = vec(n.position);
  if (!isZero(n.rotation)) j["rotation"] = vec(n.rotation);
  if (!isOne(n.scale)) j["scale"] = vec(n.scale);
  json comps = components(n, o);
  if (!comps.empty()) j["components"] = comps;
  // Overrides set fields of the template's own components; a stand-in has none of them.
  if (instance && !n.overrides.empty()) j["overrides"] = n.overrides;
  if (!n.children.empty()) {
    json kids = json::array();
    for (const SceneNode& c : n.children) kids.push_back(object(c, o));
    j["children"] = kids;
  }
  return j;
}

std::string scalar(const json& j) {
  // Bytes that are not valid UTF-8 are replaced, where the default setting would throw.
  return j.dump(-1, ' ', false, json::error_handler_t::replace);
}

// One line with a space after every comma and colon, as the hand-written scenes read.
std::string inlineText(const json& j) {
  if (!j.is_structured()) return scalar(j);
  std::string out = j.is_object() ? "{" : "[";
  bool first = true;
  for (auto it = j.begin(); it != j.end(); ++it) {
    if (!first) out += ", ";
    first = false;
    // The key goes through json as well, so that it is quoted and escaped.
    if (j.is_object()) out += scalar(json(it.key())) + ": ";
    out += inlineText(*it);
  }
  return out + (j.is_object() ? "}" : "]");
}

// An object does not count as flat, however small, so it stays on one line only if it fits. An
// empty array is flat.
bool flat(const json& j) {
  return !j.is_structured() ||
         (j.is_array() && std::none_of(j.begin(), j.end(), [](const json& e) { return e.is_structured(); }));
}

// Vectors, components and small objects stay on one line: a scene is mostly objects with a
// pose and two components, and one object a line or two keeps its diffs small.
void write(const json& j, int depth, std::string& out) {
  const std::string line = inlineText(j);
  // The limit counts two spaces of indent a level but not the key before the value: at depth 2 the
  // text may have 106 characters. Flat values have no limit.
  if (flat(j) || line.size() + static_cast<std::size_t>(depth) * 2 <= 110) {
    out += line;
    return;
  }
  const std::string pad(static_cast<std::size_t>(depth + 1) * 2, ' ');
  const bool isObject = j.is_object();
  out += isObject ? "{\n" : "[\n";
  bool first = true;
  for (auto it = j.begin(); it != j.end(); ++it) {
    if (!first) out += ",\n";
    first = false;
    out += pad;
    if (isObject) out += scalar(json(it.key())) + ": ";
    // The nested call starts right after the pad and key written here, so it adds no indent of its
    // own before its first character.
    write(*it, depth + 1, out);
  }
  out += "\n" + std::string(static_cast<std::size_t>(depth) * 2, ' ') + (isObject ? "}" : "]");
}

}  // namespace

json sceneJson(const MapDescription& map, const Layout& layout, const WriteOptions& options) {
  json scene = json::object();
  std::string note = "Generated by tools/mapgen";
  if (!options.descriptionPath.empty()) note += " from " + options.descriptionPath;
  note += "; change the description and regenerate instead of editing this file.";
  // JSON has no comments, so the note is an ordinary key, added first to stand at the top.
  scene["// "] = note;
  scene["settings"] = map.settings;
  json objects = json::array();
  for (const SceneNode& n : layout.roots) objects.push_back(object(n, options));
  if (!options.geometryOnly)
    for (const json& extra : layout.extras) objects.push_back(extra);
  scene["objects"] = objects;
  return scene;
}

std::string sceneText(const json& scene) {
  std::string out;
  write(scene, 0, out);
  return out + "\n";
}

}  // namespace mapgen
