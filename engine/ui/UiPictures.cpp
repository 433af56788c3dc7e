/*
 * Passes encoded pictures to the UI's picture cache, whose empty error text means success.
 */
#include "engine/ui/UiPictures.h"

#include "engine/ui/UiSystem.h"

namespace dl {

bool UiPictures::addEncoded(const std::string& key, const std::vector<std::uint8_t>& bytes,
                            std::string& error) {
  error = ui_.pictures().putEncoded(key, bytes);
  return error.empty();
}

}  // namespace dl
