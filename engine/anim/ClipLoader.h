#pragma once
// Reads clip set files (several clips in one JSON document; the format is in docs/animation.md).
// Nothing here logs: a bad document comes back as a DataError naming the file, the JSON pointer
// of the bad value and what was expected there, and the caller decides how loud to be.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/data/DataError.h"

namespace dl {

struct ClipSet {
  std::vector<std::shared_ptr<const AnimationClip>> clips;  // in file order

  std::shared_ptr<const AnimationClip> find(std::string_view name) const;
};

struct ClipSetLoad {
  ClipSet set;                     // empty when there is an error
  std::optional<DataError> error;  // the first problem found
  bool ok() const { return !error; }
};

ClipSetLoad parseClipSet(std::string_view jsonText, const std::string& fileName);
ClipSetLoad loadClipSetFile(const std::string& path);

}  // namespace dl
