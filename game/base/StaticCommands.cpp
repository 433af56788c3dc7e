#include "game/base/StaticCommands.h"

#include <fmt/format.h>

#include <charconv>

#include "engine/console/Console.h"
#include "game/base/Static.h"

namespace game {
namespace {

std::string boolText(bool b) {
  return b ? "true" : "false";
}

std::optional<bool> parseBool(const std::string& s) {
  if (s == "true" || s == "1") return true;
  if (s == "false" || s == "0") return false;
  return std::nullopt;
}

std::optional<int> parseInt(const std::string& s) {
  int v;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || p != s.data() + s.size()) return std::nullopt;
  return v;
}

template <typename T, std::size_t N, typename F>
std::string listText(const std::array<T, N>& a, F f) {
  std::string out = "[";
  for (std::size_t i = 0; i < N; ++i) out += (i ? "," : "") + f(a[i]);
  return out + "]";
}

}  // namespace

void registerStaticCommands(dl::Console& console) {
  console.addCommand(
      "static", "static FIELD [VALUE] | static bullet|hasGun INDEX [VALUE] | static resetParam",
      "read or write a field of the match record", [](dl::CommandCall& c) {
        if (c.argc() < 1) return c.usageError();
        const std::string& f = c.arg(0);
        if (f == "resetParam") {
          Static::resetParam();
          return dl::CommandResult::success();
        }
        auto fail = [&](const std::string& v, const char* want) {
          return dl::CommandResult::failure(fmt::format("static {}: expected {}, got '{}'", f, want, v));
        };
        // Arrays: the whole list, or one entry by gun index.
        if (f == "bullet" || f == "hasGun") {
          if (c.argc() == 1) {
            c.print(f == "bullet" ? listText(Static::bullet, [](int v) { return std::to_string(v); })
                                  : listText(Static::hasGun, boolText));
            return dl::CommandResult::success();
          }
          auto idx = parseInt(c.arg(1));
          if (!idx || *idx < 0 || *idx > 5) return fail(c.arg(1), "a gun index 0..5");
          const auto i = static_cast<std::size_t>(*idx);
          if (c.argc() == 2) {
            c.print(f == "bullet" ? std::to_string(Static::bullet[i]) : boolText(Static::hasGun[i]));
            return dl::CommandResult::success();
          }
          if (f == "bullet") {
            auto v = parseInt(c.arg(2));
            if (!v) return fail(c.arg(2), "an integer");
            Static::bullet[i] = *v;
          } else {
            auto v = parseBool(c.arg(2));
            if (!v) return fail(c.arg(2), "true or false");
            Static::hasGun[i] = *v;
          }
          return dl::CommandResult::success();
        }
        struct IntField {
          const char* name;
          int* value;
        };
        for (IntField i : {IntField{"score", &Static::score}, IntField{"numGrenade", &Static::numGrenade},
                           IntField{"level", &Static::level}, IntField{"mapCurrent", &Static::mapCurrent},
                           IntField{"numKilledEnemy", &Static::numKilledEnemy}}) {
          if (f != i.name) continue;
          if (c.argc() == 1) {
            c.print(std::to_string(*i.value));
          } else {
            auto v = parseInt(c.arg(1));
            if (!v) return fail(c.arg(1), "an integer");
            *i.value = *v;
          }
          return dl::CommandResult::success();
        }
        struct BoolField {
          const char* name;
          bool* value;
        };
        for (BoolField b :
             {BoolField{"isMissionMode", &Static::isMissionMode}, BoolField{"autoFire", &Static::autoFire}}) {
          if (f != b.name) continue;
          if (c.argc() == 1) {
            c.print(boolText(*b.value));
          } else {
            auto v = parseBool(c.arg(1));
            if (!v) return fail(c.arg(1), "true or false");
            *b.value = *v;
          }
          return dl::CommandResult::success();
        }
        if (f == "sensitivity") {
          if (c.argc() == 1) {
            c.print(fmt::format("{}", Static::sensitivity));
          } else {
            Static::sensitivity = c.argFloat(1);
          }
          return dl::CommandResult::success();
        }
        for (std::string* s : {&Static::sceneMissionName, &Static::sceneName}) {
          if (f != (s == &Static::sceneName ? "sceneName" : "sceneMissionName")) continue;
          if (c.argc() == 1)
            c.print(*s);
          else
            *s = c.rest(1);
          return dl::CommandResult::success();
        }
        return dl::CommandResult::failure("static: no field '" + f + "'");
      });
}

}  // namespace game
