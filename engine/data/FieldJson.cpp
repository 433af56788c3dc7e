#include "engine/data/FieldJson.h"

#include <fmt/format.h>

#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"

namespace dl {

using nlohmann::json;

namespace {

std::string found(const char* expected, const json& v) {
  return fmt::format("expected {}, found {}", expected, describeJson(v));
}

bool isInt(const json& v) {
  if (v.is_number_integer() || v.is_number_unsigned()) {
    // Values outside int fail as clearly as wrong types.
    const auto n = v.get<long long>();
    return n >= INT32_MIN && n <= INT32_MAX;
  }
  return false;
}

template <int N>
std::optional<std::string> readVec(const json& v, float* out) {
  if (!v.is_array() || v.size() != N)
    return found(N == 2   ? "an array of 2 numbers"
                 : N == 3 ? "an array of 3 numbers"
                          : "an array of 4 numbers",
                 v);
  for (int i = 0; i < N; ++i) {
    if (!v[static_cast<size_t>(i)].is_number())
      return found("numbers in the array", v[static_cast<size_t>(i)]);
    out[i] = v[static_cast<size_t>(i)].get<float>();
  }
  return std::nullopt;
}

// "#RRGGBB" or "#RRGGBBAA" colours, for designers who think in hex.
std::optional<Vec4> parseHexColor(const std::string& s) {
  if (s.size() != 7 && s.size() != 9) return std::nullopt;
  if (s[0] != '#') return std::nullopt;
  unsigned parts[4] = {0, 0, 0, 255};
  for (size_t i = 0; i * 2 + 1 < s.size(); ++i) {
    unsigned v = 0;
    for (int k = 1; k <= 2; ++k) {
      const char ch = s[i * 2 + static_cast<size_t>(k)];
      v *= 16;
      if (ch >= '0' && ch <= '9')
        v += static_cast<unsigned>(ch - '0');
      else if (ch >= 'a' && ch <= 'f')
        v += static_cast<unsigned>(ch - 'a' + 10);
      else if (ch >= 'A' && ch <= 'F')
        v += static_cast<unsigned>(ch - 'A' + 10);
      else
        return std::nullopt;
    }
    parts[i] = v;
  }
  return Vec4(parts[0] / 255.0f, parts[1] / 255.0f, parts[2] / 255.0f, parts[3] / 255.0f);
}

}  // namespace

std::optional<std::string> setFieldFromJson(Component& c, const FieldInfo& f, const json& v,
                                            const RefSink& refs) {
  void* a = f.address(c);
  switch (f.kind) {
    case FieldKind::Bool:
      if (!v.is_boolean()) return found("true or false", v);
      *static_cast<bool*>(a) = v.get<bool>();
      return std::nullopt;
    case FieldKind::Int:
      if (!isInt(v)) return found("an integer", v);
      *static_cast<int*>(a) = v.get<int>();
      return std::nullopt;
    case FieldKind::Float:
      if (!v.is_number()) return found("a number", v);
      *static_cast<float*>(a) = v.get<float>();
      return std::nullopt;
    case FieldKind::String:
      if (!v.is_string()) return found("a string", v);
      *static_cast<std::string*>(a) = v.get<std::string>();
      return std::nullopt;
    case FieldKind::Vec2: {
      float t[2];
      if (auto e = readVec<2>(v, t)) return e;
      *static_cast<Vec2*>(a) = Vec2(t[0], t[1]);
      return std::nullopt;
    }
    case FieldKind::Vec3: {
      float t[3];
      if (auto e = readVec<3>(v, t)) return e;
      *static_cast<Vec3*>(a) = Vec3(t[0], t[1], t[2]);
      return std::nullopt;
    }
    case FieldKind::Vec4: {
      if (v.is_string()) {
        auto col = parseHexColor(v.get<std::string>());
        if (!col) return found("a colour \"#RRGGBB\" or \"#RRGGBBAA\"", v);
        *static_cast<Vec4*>(a) = *col;
        return std::nullopt;
      }
      float t[4];
      if (v.is_array() && v.size() == 3) {
        float t3[3];
        if (auto e = readVec<3>(v, t3)) return e;
        *static_cast<Vec4*>(a) = Vec4(t3[0], t3[1], t3[2], 1.0f);
        return std::nullopt;
      }
      if (auto e = readVec<4>(v, t)) return e;
      *static_cast<Vec4*>(a) = Vec4(t[0], t[1], t[2], t[3]);
      return std::nullopt;
    }
    case FieldKind::ObjectRef: {
      auto* slot = static_cast<SceneObject**>(a);
      if (v.is_null()) {
        *slot = nullptr;
        return std::nullopt;
      }
      if (!v.is_string()) return found("an object path or null", v);
      refs(v.get<std::string>(), [slot](SceneObject* o) { *slot = o; });
      return std::nullopt;
    }
    case FieldKind::ComponentRef: {
      auto* slot = static_cast<Component**>(a);
      if (v.is_null()) {
        *slot = nullptr;
        return std::nullopt;
      }
      if (!v.is_string()) return found("an object path or null", v);
      auto finder = f.findComponent;
      refs(v.get<std::string>(), [slot, finder](SceneObject* o) { *slot = o ? finder(*o) : nullptr; });
      return std::nullopt;
    }
    case FieldKind::IntList:
    case FieldKind::FloatList:
    case FieldKind::StringList:
    case FieldKind::BoolList:
    case FieldKind::ObjectRefList:
    case FieldKind::Vec3List: {
      if (!v.is_array()) return found("an array", v);
      if (f.fixedSize && v.size() != f.fixedSize)
        return fmt::format("expected an array of {}, found {}", f.fixedSize, describeJson(v));
      for (size_t i = 0; i < v.size(); ++i) {
        const json& e = v[i];
        const bool ok = (f.kind == FieldKind::IntList && isInt(e)) ||
                        (f.kind == FieldKind::FloatList && e.is_number()) ||
                        (f.kind == FieldKind::StringList && e.is_string()) ||
                        (f.kind == FieldKind::BoolList && e.is_boolean()) ||
                        (f.kind == FieldKind::ObjectRefList && (e.is_string() || e.is_null())) ||
                        (f.kind == FieldKind::Vec3List && e.is_array() && e.size() == 3);
        if (!ok)
          return fmt::format("expected {} at index {}, found {}", fieldKindName(f.kind), i, describeJson(e));
      }
      switch (f.kind) {
        case FieldKind::IntList:
          *static_cast<std::vector<int>*>(a) = v.get<std::vector<int>>();
          break;
        case FieldKind::FloatList:
          *static_cast<std::vector<float>*>(a) = v.get<std::vector<float>>();
          break;
        case FieldKind::StringList:
          *static_cast<std::vector<std::string>*>(a) = v.get<std::vector<std::string>>();
          break;
        case FieldKind::BoolList:
          *static_cast<std::vector<bool>*>(a) = v.get<std::vector<bool>>();
          break;
        case FieldKind::Vec3List: {
          auto& out = *static_cast<std::vector<Vec3>*>(a);
          out.clear();
          for (const json& e : v) {
            float t[3];
            if (auto err = readVec<3>(e, t)) return err;
            out.emplace_back(t[0], t[1], t[2]);
          }
          break;
        }
        case FieldKind::ObjectRefList: {
          auto* list = static_cast<std::vector<SceneObject*>*>(a);
          list->assign(v.size(), nullptr);
          for (size_t i = 0; i < v.size(); ++i)
            if (v[i].is_string())
              refs(v[i].get<std::string>(), [list, i](SceneObject* o) { (*list)[i] = o; });
          break;
        }
        default:
          break;
      }
      return std::nullopt;
    }
  }
  return std::string("unsupported field kind");
}

json fieldToJson(Component& c, const FieldInfo& f) {
  void* a = f.address(c);
  switch (f.kind) {
    case FieldKind::Bool:
      return *static_cast<bool*>(a);
    case FieldKind::Int:
      return *static_cast<int*>(a);
    case FieldKind::Float:
      return *static_cast<float*>(a);
    case FieldKind::String:
      return *static_cast<std::string*>(a);
    case FieldKind::Vec2: {
      auto& v = *static_cast<Vec2*>(a);
      return json::array({v.x, v.y});
    }
    case FieldKind::Vec3: {
      auto& v = *static_cast<Vec3*>(a);
      return json::array({v.x, v.y, v.z});
    }
    case FieldKind::Vec4: {
      auto& v = *static_cast<Vec4*>(a);
      return json::array({v.x, v.y, v.z, v.w});
    }
    case FieldKind::ObjectRef: {
      SceneObject* o = *static_cast<SceneObject**>(a);
      return o ? json(o->path()) : json(nullptr);
    }
    case FieldKind::ComponentRef: {
      Component* r = *static_cast<Component**>(a);
      return r ? json(r->object().path()) : json(nullptr);
    }
    case FieldKind::IntList:
      return *static_cast<std::vector<int>*>(a);
    case FieldKind::FloatList:
      return *static_cast<std::vector<float>*>(a);
    case FieldKind::StringList:
      return *static_cast<std::vector<std::string>*>(a);
    case FieldKind::BoolList:
      return *static_cast<std::vector<bool>*>(a);
    case FieldKind::ObjectRefList: {
      json out = json::array();
      for (SceneObject* o : *static_cast<std::vector<SceneObject*>*>(a))
        out.push_back(o ? json(o->path()) : json());
      return out;
    }
    case FieldKind::Vec3List: {
      json out = json::array();
      for (const Vec3& v : *static_cast<std::vector<Vec3>*>(a)) out.push_back(json::array({v.x, v.y, v.z}));
      return out;
    }
  }
  return nullptr;
}

}  // namespace dl
