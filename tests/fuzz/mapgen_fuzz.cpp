// Map descriptions: any bytes give a scene and a plan or one clear error, never a crash, and a
// scene that is written is JSON the engine can read.
#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>

#include "tools/mapgen/Generator.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const mapgen::Generated scene = mapgen::generateScene(text);
  if (scene.error) {
    if (scene.error->message.empty()) std::abort();
    return 0;
  }
  if (!nlohmann::json::accept(scene.scene)) std::abort();
  const mapgen::Generated plan = mapgen::generatePlan(text);
  if (plan.error || plan.scene.empty()) std::abort();
  return 0;
}
