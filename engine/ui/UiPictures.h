#pragma once
// The UI's side of PictureRegistry: host pictures (base64 splash images) become pictures of the
// UI's cache under a key an image's sprite field can name.
#include "engine/core/PictureRegistry.h"

namespace dl {

class UiSystem;

class UiPictures : public PictureRegistry {
 public:
  explicit UiPictures(UiSystem& ui) : ui_(ui) {}
  bool addEncoded(const std::string& key, const std::vector<std::uint8_t>& bytes,
                  std::string& error) override;

 private:
  UiSystem& ui_;
};

}  // namespace dl
