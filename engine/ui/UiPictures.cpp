#include "engine/ui/UiPictures.h"

#include "engine/ui/UiSystem.h"

namespace dl {

bool UiPictures::addEncoded(const std::string& key, const std::vector<std::uint8_t>& bytes,
                            std::string& error) {
  PictureResult r = ui_.pictures().putEncoded(key, bytes);
  if (!r.ok()) error = r.error;
  return r.ok();
}

}  // namespace dl
