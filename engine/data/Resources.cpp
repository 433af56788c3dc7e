/*
 * Turns JSON into object trees: it reads the scene build order, builds scenes, and loads templates
 * into prototypes that are copied on demand. Text goes through parseJson to an ObjectBuilder,
 * which creates the objects first and resolves the references between them in a second pass, since
 * a path may name an object further down the file. A template named inside a file leads the
 * builder back into loadTemplate, which runs a builder of its own. When a build fails, its roots
 * are freed, and the error is logged and kept in lastError_.
 */
#include "engine/data/Resources.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>

#include "engine/core/DataFile.h"
#include "engine/core/JsonDepth.h"
#include "engine/core/Log.h"
#include "engine/data/FieldJson.h"
#include "engine/data/JsonText.h"

namespace dl {

using nlohmann::json;
namespace fs = std::filesystem;

namespace {

// Parses JSON, turning a syntax error into "line L, column C". The nesting bound is checked
// first, on the text, so no tree deeper than it is ever built.
std::optional<DataError> parseJson(const std::string& text, const std::string& file, json& out) {
  if (auto deep = checkJsonDepth(text)) return DataError{file, deep->pointer, deep->expected};
  try {
    out = json::parse(text);
    return std::nullopt;
  } catch (const json::parse_error& e) {
    return DataError{file, "", jsonSyntaxError(text, e.byte)};
  } catch (const json::exception&) {
    // Well-formed text the reader still refuses: a number too large for a double.
    return DataError{file, "", "expected valid JSON; a number is out of range"};
  }
}

// The separator is added only once out holds something, so a and b give "a, b" and an empty list
// gives an empty text.
std::string join(const std::vector<std::string>& names) {
  std::string out;
  for (const auto& n : names) out += (out.empty() ? "" : ", ") + n;
  return out;
}

}  // namespace

// Builds object trees from the JSON of one file, then resolves the file's object references.
class ObjectBuilder {
 public:
  ObjectBuilder(Resources& res, Scene& scene, std::string file, bool templateFile)
      : res_(res), world_(res.world_), scene_(scene), file_(std::move(file)), templateFile_(templateFile) {}

  // The first error is kept and stops the work, but the builder frees nothing itself. Whoever runs
  // it must check error and, when it is set, discard each tree in roots, which may be half filled.
  std::optional<DataError> error;
  std::vector<SceneObject*> roots;

  // Builds one object and, by calling itself, its children. The order decides what wins: first the
  // template's copy or a new object, then the properties, components and overrides given here,
  // then the children. ptr is the place of j in the file and grows with each level, so the second
  // child of the first scene object is /objects/0/children/1. Null comes back only with error set.
  SceneObject* build(const json& j, const std::string& ptr, Transform* parent) {
    if (error) return nullptr;
    if (!j.is_object()) return fail(ptr, "expected an object, found " + describeJson(j));
    static const char* kKeys[] = {"name",  "tag",        "layer",    "active",   "position", "rotation",
                                  "scale", "components", "children", "template", "overrides"};
    // Unknown keys are refused, so a misspelt key is reported with its place instead of being
    // dropped in silence.
    for (auto it = j.begin(); it != j.end(); ++it) {
      const std::string& k = it.key();
      if (k.rfind("//", 0) == 0 || k.rfind('_', 0) == 0) continue;  // comments
      bool known = false;
      for (const char* kk : kKeys) known |= k == kk;
      if (!known)
        return fail(ptr + "/" + k,
                    "expected one of name, tag, layer, active, position, rotation, scale, "
                    "components, children, template, overrides; found key '" +
                        k + "'");
    }
    SceneObject* obj = nullptr;
    if (j.contains("template")) {
      const json& t = j["template"];
      if (!t.is_string())
        return fail(ptr + "/template", "expected a template path, found " + describeJson(t));
      // This may read another file and run a second builder before it returns. That one has its
      // own roots and pending references, so the lists here are not touched.
      SceneObject* proto = res_.loadTemplate(t.get<std::string>());
      if (!proto) {
        // Each failing path of loadTemplate sets lastError_ before returning null, so the text in
        // brackets is the reason for this very template, with the file and place inside it.
        const std::string why = res_.lastError_ ? res_.lastError_->message() : "not found";
        return fail(ptr + "/template",
                    "expected a usable template '" + t.get<std::string>() + "' (" + why + ")");
      }
      // A copy is taken, so what this file sets next is applied to this instance and not to the
      // prototype.
      obj = &world_.cloneUnderConstruction(*proto, scene_, parent);
    } else {
      std::string name = "Object";
      if (j.contains("name")) {
        if (!j["name"].is_string())
          return fail(ptr + "/name", "expected a string, found " + describeJson(j["name"]));
        name = j["name"].get<std::string>();
      }
      obj = &world_.createUnderConstruction(name, scene_, parent);
    }
    // Recorded before the steps below that can fail, so a half-built root is still found and
    // discarded. Children hang below a root and go with its tree.
    if (!parent) roots.push_back(obj);
    if (!applyProperties(*obj, j, ptr)) return nullptr;
    if (j.contains("components") && !applyComponents(*obj, j["components"], ptr + "/components"))
      return nullptr;
    // Overrides run before the children below are built, so their paths cannot reach those
    // children, only objects that came with the template. They can also set fields of components
    // added just above.
    if (j.contains("overrides") && !applyOverrides(*obj, j["overrides"], ptr + "/overrides")) return nullptr;
    if (j.contains("children")) {
      const json& ch = j["children"];
      if (!ch.is_array())
        return fail(ptr + "/children", "expected an array of objects, found " + describeJson(ch));
      for (std::size_t i = 0; i < ch.size(); ++i)
        if (!build(ch[i], ptr + "/children/" + std::to_string(i), &obj->transform())) return nullptr;
    }
    return obj;
  }

  // To be run after the last build call, when every object of the file exists. It stops at the
  // first path that leads nowhere; references before it are already assigned by then, and the
  // caller discards the trees.
  bool resolveRefs() {
    for (auto& r : pending_) {
      if (error) return false;
      SceneObject* o = resolvePath(r.path);
      if (!o) {
        fail(r.pointer, "expected the path of an object in this file, found '" + r.path + "'");
        return false;
      }
      r.assign(o);
    }
    return !error;
  }

 private:
  // A reference waiting for its object. assign writes into the component it was made for, so that
  // component must stay alive until resolveRefs has run. component and field let applyFields drop
  // entries whose value is replaced.
  struct PendingRef {
    std::string path;
    std::function<void(SceneObject*)> assign;
    std::string pointer;
    const Component* component;
    const FieldInfo* field;
  };

  // Returns a null object so that build can return the call itself; the bool methods write
  // "fail(...), false" to the same end. An error already set is left as it is.
  SceneObject* fail(const std::string& ptr, std::string expected) {
    if (!error) error = DataError{file_, ptr, std::move(expected)};
    return nullptr;
  }

  // Searches only the roots of this builder, not the rest of the world. In a template, paths start
  // at its first root; in a scene, the first segment must be the name of a root.
  SceneObject* resolvePath(const std::string& path) {
    if (templateFile_ && !roots.empty()) {
      Transform& root = roots.front()->transform();
      if (path.empty() || path == ".") return &root.object();
      // Children are tried before the root's own name. With a root Gun, "Barrel" is found here,
      // while "Gun/Barrel" is first tried as a child Gun that holds Barrel, and only then loses
      // its first 4 characters and is looked up as "Barrel".
      if (Transform* t = root.find(path)) return &t->object();
      const std::string& rn = root.object().name();
      if (path == rn) return &root.object();
      if (path.rfind(rn + "/", 0) == 0)
        if (Transform* t = root.find(path.substr(rn.size() + 1))) return &t->object();
      return nullptr;
    }
    const std::size_t slash = path.find('/');
    const std::string first = path.substr(0, slash);
    // Roots may share a name, so one that lacks the rest of the path is passed over and the search
    // goes on. For "Canvas/CrossHair" slash is 6, first is "Canvas", and "CrossHair" is sought
    // below it. Without a slash, first is the whole path and the first root of that name is taken.
    for (SceneObject* r : roots) {
      if (r->name() != first) continue;
      if (slash == std::string::npos) return r;
      if (Transform* t = r->transform().find(path.substr(slash + 1))) return &t->object();
    }
    return nullptr;
  }

  bool readVec3(const json& j, const std::string& ptr, Vec3& out) {
    if (!j.is_array() || j.size() != 3 || !j[0].is_number() || !j[1].is_number() || !j[2].is_number()) {
      fail(ptr, "expected an array of 3 numbers, found " + describeJson(j));
      return false;
    }
    out = Vec3(j[0].get<float>(), j[1].get<float>(), j[2].get<float>());
    return true;
  }

  // Applies only the keys that are present, so a template's copy keeps its own values for the
  // rest. Values are written one by one after their checks; those already written stay when a
  // later one fails.
  bool applyProperties(SceneObject& o, const json& j, const std::string& ptr) {
    if (j.contains("name")) {
      if (!j["name"].is_string())
        return fail(ptr + "/name", "expected a string, found " + describeJson(j["name"])), false;
      o.setName(j["name"].get<std::string>());
    }
    if (j.contains("tag")) {
      if (!j["tag"].is_string())
        return fail(ptr + "/tag", "expected a string, found " + describeJson(j["tag"])), false;
      o.setTag(j["tag"].get<std::string>());
    }
    if (j.contains("layer")) {
      const json& l = j["layer"];
      // Compared as the 64-bit number it is: 4294967296 must not wrap to layer 0 first.
      if (!l.is_number_integer() || l.get<std::int64_t>() < 0 || l.get<std::int64_t>() > 31)
        return fail(ptr + "/layer", "expected a layer number 0..31, found " + describeJson(l)), false;
      o.setLayer(l.get<int>());
    }
    if (j.contains("active")) {
      if (!j["active"].is_boolean())
        return fail(ptr + "/active", "expected true or false, found " + describeJson(j["active"])), false;
      o.setActive(j["active"].get<bool>());
    }
    Vec3 v;
    if (j.contains("position")) {
      if (!readVec3(j["position"], ptr + "/position", v)) return false;
      o.transform().setLocalPosition(v);
    }
    if (j.contains("rotation")) {
      if (!readVec3(j["rotation"], ptr + "/rotation", v)) return false;
      o.transform().setLocalEulerAngles(v);
    }
    if (j.contains("scale")) {
      if (!readVec3(j["scale"], ptr + "/scale", v)) return false;
      o.transform().setLocalScale(v);
    }
    return true;
  }

  // Sets the fields named in the JSON and leaves the others alone. nlohmann::json keeps object
  // keys sorted, so the fields are set in the order of their names, not in that of the file.
  bool applyFields(Component& c, const json& fields, const std::string& ptr) {
    if (!fields.is_object())
      return fail(ptr, "expected an object of field values, found " + describeJson(fields)), false;
    for (auto it = fields.begin(); it != fields.end(); ++it) {
      const std::string fptr = ptr + "/" + it.key();
      const FieldInfo* f = c.type().field(it.key());
      if (!f) {
        std::vector<std::string> names;
        c.type().forEachField([&](const FieldInfo& fi) { names.push_back(fi.name); });
        return fail(fptr, "expected a field of " + c.type().name + " (" +
                              (names.empty() ? "it has none" : join(names)) + "), found '" + it.key() + "'"),
               false;
      }
      // A field set again (a later override) drops the references its earlier value left, so
      // the last value wins whole.
      std::erase_if(pending_, [&](const PendingRef& p) { return p.component == &c && p.field == f; });
      // Collects the references met while a value is read. pointer is the place inside the field,
      // so "/2" in a list field targets is reported as .../fields/targets/2. fptr is copied into
      // the sink, the rest is used by reference, so the sink must not outlive this pass of the
      // loop.
      auto sink = [&, fptr](const std::string& pointer, const std::string& path,
                            std::function<void(SceneObject*)> assign) {
        pending_.push_back({path, std::move(assign), fptr + pointer, &c, f});
      };
      if (auto e = setFieldFromJson(c, *f, it.value(), sink))
        return fail(fptr + e->pointer, e->expected), false;
    }
    return true;
  }

  // Adds the components in list order. Each is attached before its enabled key and fields are
  // read, so one that fails halfway is already part of the tree and goes when the tree is
  // discarded.
  bool applyComponents(SceneObject& o, const json& comps, const std::string& ptr) {
    if (!comps.is_array())
      return fail(ptr, "expected an array of components, found " + describeJson(comps)), false;
    for (std::size_t i = 0; i < comps.size(); ++i) {
      const std::string cptr = ptr + "/" + std::to_string(i);
      const json& cj = comps[i];
      if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string())
        return fail(cptr, "expected an object with a \"type\" name, found " + describeJson(cj)), false;
      const std::string typeName = cj["type"].get<std::string>();
      const TypeInfo* t = TypeRegistry::instance().find(typeName);
      // A type registered without a create function cannot be built from data and is refused like
      // an unknown name.
      if (!t || !t->create)
        return fail(cptr + "/type", "expected a component type, found '" + typeName + "'"), false;
      Component& c = o.addComponent(t->create());
      if (cj.contains("enabled")) {
        // Only a Behaviour can be switched on or off, so this key on another component is an
        // error, even with the value true.
        auto* b = dynamic_cast<Behaviour*>(&c);
        if (!cj["enabled"].is_boolean() || !b)
          return fail(cptr + "/enabled",
                      "expected true or false on a behaviour, found " + describeJson(cj["enabled"])),
                 false;
        b->setEnabled(cj["enabled"].get<bool>());
      }
      if (cj.contains("fields") && !applyFields(c, cj["fields"], cptr + "/fields")) return false;
    }
    return true;
  }

  // Changes objects in the tree below root, or root itself when path is absent or empty. Paths are
  // relative to root and leave out its name. Entries apply in list order, so the later one wins
  // where two set the same field.
  bool applyOverrides(SceneObject& root, const json& list, const std::string& ptr) {
    if (!list.is_array())
      return fail(ptr, "expected an array of overrides, found " + describeJson(list)), false;
    for (std::size_t i = 0; i < list.size(); ++i) {
      const std::string optr = ptr + "/" + std::to_string(i);
      const json& oj = list[i];
      if (!oj.is_object()) return fail(optr, "expected an object, found " + describeJson(oj)), false;
      SceneObject* target = &root;
      if (oj.contains("path")) {
        if (!oj["path"].is_string())
          return fail(optr + "/path", "expected a string, found " + describeJson(oj["path"])), false;
        const std::string p = oj["path"].get<std::string>();
        Transform* t = p.empty() ? &root.transform() : root.transform().find(p);
        if (!t)
          return fail(optr + "/path", "expected a child path inside the instance, found '" + p + "'"), false;
        target = &t->object();
      }
      if (oj.contains("active")) {
        if (!oj["active"].is_boolean()) return fail(optr + "/active", "expected true or false"), false;
        target->setActive(oj["active"].get<bool>());
      }
      if (oj.contains("component")) {
        const std::string typeName = oj["component"].is_string() ? oj["component"].get<std::string>() : "";
        const TypeInfo* t = TypeRegistry::instance().find(typeName);
        // An override changes a component that is already there and never adds one. An unknown
        // type name and a type the target lacks fail alike.
        Component* c = t ? target->getComponent(*t) : nullptr;
        if (!c)
          return fail(optr + "/component",
                      "expected a component on '" + target->path() + "', found '" + typeName + "'"),
                 false;
        if (oj.contains("fields") && !applyFields(*c, oj["fields"], optr + "/fields")) return false;
      }
    }
    return true;
  }

  Resources& res_;
  World& world_;
  Scene& scene_;
  std::string file_;
  bool templateFile_;
  std::vector<PendingRef> pending_;
};

// Offers itself to the world as its Resources service. The world is held by reference and used
// again in the destructor, so it must outlive this object.
Resources::Resources(World& world, std::string assetDir) : world_(world), assetDir_(std::move(assetDir)) {
  world_.provide<Resources>(this);
}

// Another Resources may have been provided since, so the entry is cleared only while it still
// points here.
Resources::~Resources() {
  if (world_.service<Resources>() == this) world_.provide<Resources>(nullptr);
}

// All or nothing: the names reach the world only once each entry has proved to be a string, so
// after a failure the world keeps the order it had.
bool Resources::loadBuildOrder() {
  const DataFileRead read = readDataFile(assetDir_, "build-order.json");
  const std::string& file = read.path;
  json j;
  std::optional<DataError> err;
  if (!read.text)
    err = DataError{file, "", read.error};
  else
    err = parseJson(*read.text, file, j);
  if (!err) {
    if (!j.is_object() || !j.contains("scenes") || !j["scenes"].is_array()) {
      err = DataError{file, "/scenes", "expected an array of scene names"};
    } else {
      std::vector<std::string> names;
      for (std::size_t i = 0; i < j["scenes"].size() && !err; ++i) {
        const json& n = j["scenes"][i];
        if (!n.is_string())
          err = DataError{file, "/scenes/" + std::to_string(i),
                          "expected a scene name, found " + describeJson(n)};
        else
          names.push_back(n.get<std::string>());
      }
      if (!err) world_.setBuildOrder(std::move(names));
    }
  }
  if (err) {
    lastError_ = err;
    log::error("{}", err->message());
    return false;
  }
  return true;
}

// Returns the prototype for a path, building it from its file on first use and handing out the
// same object after that. A failed load is not stored, so the next call reads the file and logs
// the error again.
SceneObject* Resources::loadTemplate(const std::string& path) {
  if (auto it = prototypes_.find(path); it != prototypes_.end()) {
    if (it->second) return it->second;
  }
  const std::string file = assetDir_ + "/templates/" + path + ".json";
  // loadingTemplates_ is the chain of templates being built right now. If A includes B and B
  // includes A, the chain is A, B when A is asked for again, and the load ends here instead of
  // recursing without end.
  for (const std::string& p : loadingTemplates_) {
    if (p == path) {
      lastError_ = DataError{file, "", "expected a template that does not include itself"};
      log::error("{}", lastError_->message());
      return nullptr;
    }
  }
  const DataFileRead read = readDataFile(assetDir_ + "/templates", path + ".json");
  if (!read.text) {
    lastError_ = DataError{file, "",
                           read.missing ? "expected a readable file (template '" + path + "' not found)"
                                        : read.error + " (template '" + path + "')"};
    log::error("{}", lastError_->message());
    return nullptr;
  }
  json j;
  if (auto e = parseJson(*read.text, file, j)) {
    lastError_ = e;
    log::error("{}", e->message());
    return nullptr;
  }
  loadingTemplates_.push_back(path);
  ObjectBuilder b(*this, world_.prototypeScene(), file, true);
  SceneObject* root = b.build(j, "", nullptr);
  if (root && !b.error) b.resolveRefs();
  // Popped on failure too: a path left in the chain would make the next try at this template look
  // like a cycle.
  loadingTemplates_.pop_back();
  if (b.error) {
    lastError_ = b.error;
    log::error("{}", b.error->message());
    for (SceneObject* r : b.roots) world_.discardUnderConstruction(*r);
    return nullptr;
  }
  // root is not null here, as build returns null only with an error set. The references are
  // resolved before the prototype is stored, so later copies are made from a fully linked tree.
  world_.finishConstruction(*root);
  prototypes_[path] = root;
  return root;
}

// Gives null when the template cannot be loaded; loadTemplate has logged the reason by then.
SceneObject* Resources::instantiate(const std::string& path, Transform* parent) {
  SceneObject* proto = loadTemplate(path);
  return proto ? &world_.instantiate(*proto, parent) : nullptr;
}

SceneObject* Resources::instantiate(const std::string& path, const Vec3& position, const Quat& rotation,
                                    Transform* parent) {
  SceneObject* proto = loadTemplate(path);
  return proto ? &world_.instantiate(*proto, position, rotation, parent) : nullptr;
}

// Frees the prototypes at once, so pointers that loadTemplate returned earlier must not be used
// afterwards. With the map empty, the next load reads its file again.
void Resources::clearTemplates() {
  for (auto& [path, proto] : prototypes_)
    if (proto) world_.discardUnderConstruction(*proto);
  prototypes_.clear();
}

// Folders count before extensions: with .png and .jpg asked for in that order, a .jpg under
// resources is found before a .png in an extra folder. Extensions are appended as given, so they
// must bring their dot.
std::optional<std::string> Resources::resourceFile(const std::string& path,
                                                   const std::vector<std::string>& exts) const {
  // Resource paths never leave the asset folder.
  if (path.find("..") != std::string::npos || (!path.empty() && path.front() == '/')) return std::nullopt;
  std::vector<std::string> folders{assetDir_ + "/resources"};
  folders.insert(folders.end(), extraFolders_.begin(), extraFolders_.end());
  for (const std::string& folder : folders) {
    for (const std::string& e : exts) {
      const std::string f = folder + "/" + path + e;
      std::error_code ec;
      // With an error_code the check does not throw; a path that cannot be examined counts as not
      // there.
      if (fs::is_regular_file(f, ec)) return f;
    }
  }
  return std::nullopt;
}

// Names with a slash are refused, so a scene file lies directly in the scenes folder. Only its
// presence is checked: a file with broken content passes here and fails in buildScene.
bool Resources::hasScene(const std::string& name) const {
  if (name.empty() || name.find('/') != std::string::npos || name.find("..") != std::string::npos)
    return false;
  std::error_code ec;
  return fs::is_regular_file(assetDir_ + "/scenes/" + name + ".json", ec);
}

// Builds a scene's objects from JSON text; fileName is used only in error messages. On failure the
// objects built so far are freed and rootsOut is not written.
std::optional<DataError> Resources::buildFromText(const std::string& text, const std::string& fileName,
                                                  Scene& scene, std::vector<SceneObject*>* rootsOut) {
  json j;
  if (auto e = parseJson(text, fileName, j)) {
    log::error("{}", e->message());
    lastError_ = e;
    return e;
  }
  ObjectBuilder b(*this, scene, fileName, false);
  std::optional<DataError> err;
  if (!j.is_object()) {
    err = DataError{fileName, "", "expected an object with \"objects\", found " + describeJson(j)};
  } else {
    for (auto it = j.begin(); it != j.end() && !err; ++it) {
      const std::string& k = it.key();
      if (k != "scene" && k != "objects" && k != "settings" && k.rfind("//", 0) != 0 && k.rfind('_', 0) != 0)
        err = DataError{fileName, "/" + k, "expected one of scene, settings, objects; found key '" + k + "'"};
    }
    // Settings are only checked to be an object, then handed to the scene as JSON text before the
    // first object is built.
    if (!err && j.contains("settings")) {
      if (!j["settings"].is_object())
        err = DataError{fileName, "/settings", "expected an object, found " + describeJson(j["settings"])};
      else
        scene.setSettings(j["settings"].dump());
    }
    if (!err) {
      // The objects key may be missing; the call then succeeds and adds nothing to the scene.
      const json* objects = j.contains("objects") ? &j["objects"] : nullptr;
      if (objects && !objects->is_array()) {
        err =
            DataError{fileName, "/objects", "expected an array of objects, found " + describeJson(*objects)};
      } else if (objects) {
        for (std::size_t i = 0; i < objects->size() && !b.error; ++i)
          b.build((*objects)[i], "/objects/" + std::to_string(i), nullptr);
        if (!b.error) b.resolveRefs();
        err = b.error;
      }
    }
  }
  if (err) {
    log::error("{}", err->message());
    lastError_ = err;
    for (SceneObject* r : b.roots) world_.discardUnderConstruction(*r);
    return err;
  }
  // These trees are still under construction, unlike a template's, which loadTemplate finishes
  // itself. Bringing them to life with finishConstruction is left to the caller.
  if (rootsOut) *rootsOut = b.roots;
  return std::nullopt;
}

// The file is picked by the scene's own name, so the scene must carry it before this call.
// buildFromText returns an error or nothing, and nothing becomes true here.
bool Resources::buildScene(World& /*world*/, Scene& scene) {
  const DataFileRead read = readDataFile(assetDir_ + "/scenes", scene.name() + ".json");
  if (!read.text) {
    lastError_ = DataError{read.path, "", read.error};
    log::error("{}", lastError_->message());
    return false;
  }
  return !buildFromText(*read.text, read.path, scene);
}

}  // namespace dl
