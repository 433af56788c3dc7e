#pragma once
// Pictures by name for the UI: sprites load from the resources folder on first use
// ("UI/Icons/Coin" -> resources/UI/Icons/Coin.png or .jpg), and pictures made elsewhere (a host
// sends them) are added by name. Each picture gets a texture id for the draw list. A sprite that
// cannot be loaded is logged once and reads as missing from then on.
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/ui/Picture.h"

namespace dl {

class World;

class PictureCache {
 public:
  struct Entry {
    std::string name;
    Picture picture;
    bool ok = false;
    unsigned version = 1;  // bumps when the picture under this name is replaced
  };

  explicit PictureCache(World& world) : world_(world) {}

  // Texture id of a sprite, loading it on first use; -1 when it cannot be had.
  int texture(const std::string& sprite);
  const Picture* find(const std::string& sprite);
  // Adds or replaces a picture by name; returns its texture id.
  int put(const std::string& name, Picture picture);
  // Decodes and adds; on failure nothing is stored and the result says why.
  PictureResult putEncoded(const std::string& name, std::span<const std::uint8_t> bytes);

  // Entries by texture id (ids from kUiFirstPictureTexture up), for uploading.
  const Entry* entry(int texture) const;
  int firstTexture() const;
  int endTexture() const;

 private:
  int slotOf(const std::string& name);
  World& world_;
  std::vector<Entry> entries_;
  std::unordered_map<std::string, int> byName_;
};

}  // namespace dl
