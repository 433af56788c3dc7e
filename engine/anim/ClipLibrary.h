#pragma once
// Clip sets by file, parsed once and shared by every animation that names them. Data names
// clips as "Anims/Soldier" (every clip of the set) or "Anims/Soldier:dead2" (one clip); a set
// path is looked up under the asset folder's resources (with ".json"), else taken as a file.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/ClipLoader.h"

namespace dl {

class World;

class ClipLibrary {
 public:
  // With a world, set paths resolve through its Resources service when there is one.
  explicit ClipLibrary(World* world = nullptr) : world_(world) {}

  // The clip set of a file; nullptr when unreadable or invalid (logged the first time only).
  std::shared_ptr<const ClipSet> loadFile(const std::string& path);
  // Appends the clips a data entry names; false (logged) if the set or the clip is missing.
  bool resolve(std::string_view entry, std::vector<std::shared_ptr<const AnimationClip>>& out);
  // Forgets every set, broken ones included, so fixed files load on the next request.
  void clear() { sets_.clear(); }

 private:
  std::string fileOf(const std::string& setPath) const;

  World* world_;
  std::map<std::string, std::shared_ptr<const ClipSet>, std::less<>> sets_;
};

}  // namespace dl
