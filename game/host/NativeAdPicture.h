#pragma once
// Turns a picture address from native-ad data into a sprite key an Image can draw.
#include <cstddef>
#include <string>

namespace dl {
class World;
}

namespace game {

class NativeAdPicture {
 public:
  // Files larger than this are not read: a picture for an ad never needs more.
  static constexpr std::size_t kMaxFileBytes = 16u << 20;

  // Reads the local file at `address` ("file://" may lead) and keeps its picture under `key`.
  // Returns `key`, or "" (an empty image, with a log line) for anything that is not a readable
  // PNG or JPEG file: web addresses, inline base64 data, missing or odd files.
  static std::string load(dl::World& world, const std::string& key, const std::string& address);
};

}  // namespace game
