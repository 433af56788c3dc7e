#pragma once
// Pictures that arrive as bytes (a host's splash image) and become drawable by a key, which an
// image's sprite field can name. The UI module provides it as a world service.
#include <cstdint>
#include <string>
#include <vector>

namespace dl {

class PictureRegistry {
 public:
  virtual ~PictureRegistry() = default;
  // Decodes PNG or JPEG bytes and keeps the picture under `key` (replacing an older one).
  // False, with the reason in `error`, when the bytes are not a picture.
  virtual bool addEncoded(const std::string& key, const std::vector<std::uint8_t>& bytes,
                          std::string& error) = 0;
};

}  // namespace dl
