/*
 * Turns a clip entry into clips: resolve splits off the clip name, fileOf finds the set's file,
 * and loadFile parses it or returns the remembered result.
 */
#include "engine/anim/ClipLibrary.h"

#include <filesystem>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/Resources.h"

namespace dl {

std::shared_ptr<const ClipSet> ClipLibrary::loadFile(const std::string& path) {
  // A hit may hold null, the mark of a file that failed before; resolve then returns false without
  // logging again.
  if (auto it = sets_.find(path); it != sets_.end()) return it->second;
  ClipSetLoad load = loadClipSetFile(path);
  std::shared_ptr<const ClipSet> set;
  if (load.ok())
    set = std::make_shared<const ClipSet>(std::move(load.set));
  else
    log::error("{}", load.error->message());
  // A broken file is remembered too, so a hundred soldiers log its error once.
  sets_.emplace(path, set);
  return set;
}

std::string ClipLibrary::fileOf(const std::string& setPath) const {
  if (world_) {
    if (const Resources* res = world_->service<Resources>())
      if (auto f = res->resourceFile(setPath, {".json"})) return *f;
  }
  // With the error code overloads, a path that can't be examined counts as no file instead of
  // throwing.
  std::error_code ec;
  if (std::filesystem::is_regular_file(setPath, ec)) return setPath;
  if (std::filesystem::is_regular_file(setPath + ".json", ec)) return setPath + ".json";
  return {};
}

bool ClipLibrary::resolve(std::string_view entry, std::vector<std::shared_ptr<const AnimationClip>>& out) {
  // "Anims/Soldier:dead2" splits into the path and "dead2". With no colon substr takes the whole
  // entry, and an empty name, also left by a trailing colon, asks for every clip.
  const std::size_t colon = entry.rfind(':');
  const std::string setPath(entry.substr(0, colon));
  const std::string_view clipName =
      colon == std::string_view::npos ? std::string_view() : entry.substr(colon + 1);
  const std::string file = fileOf(setPath);
  if (file.empty()) {
    log::error("animation clips '{}': no clip set file '{}' (looked for resources/{}.json)", entry, setPath,
               setPath);
    return false;
  }
  std::shared_ptr<const ClipSet> set = loadFile(file);
  if (!set) return false;
  if (clipName.empty()) {
    out.insert(out.end(), set->clips.begin(), set->clips.end());
    return true;
  }
  if (auto clip = set->find(clipName)) {
    out.push_back(std::move(clip));
    return true;
  }
  log::error("animation clips '{}': {} has no clip '{}'", entry, file, clipName);
  return false;
}

}  // namespace dl
