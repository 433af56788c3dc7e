#pragma once
// Pictures by name for the UI: sprites load from the resources folder on first use
// ("UI/Icons/Coin" -> resources/UI/Icons/Coin.png or .jpg), and pictures made elsewhere (a host
// sends them) are added by name. Each picture gets a texture id for the draw list. A sprite that
// cannot be loaded is logged once and reads as missing from then on.
#include <cstddef>
#include <cstdint>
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
    bool hosted = false;   // sent by a host: counted against the host budget
    std::uint64_t lastUse = 0;
  };

  // Host pictures arrive under ever new names; together they keep at most this many bytes of
  // pixels, the least recently drawn ones being freed first. One picture has at most
  // `kHostMaxPixels` pixels (a 2048x2048 splash), refused from its header before decoding.
  static constexpr std::size_t kHostBudgetBytes = std::size_t{64} * 1024 * 1024;
  static constexpr std::size_t kHostMaxPixels = std::size_t{2048} * 2048;

  explicit PictureCache(World& world, std::size_t hostBudgetBytes = kHostBudgetBytes)
      : world_(world), hostBudgetBytes_(hostBudgetBytes) {}

  // Texture id of a sprite, loading it on first use; -1 when it cannot be had.
  int texture(const std::string& sprite);
  const Picture* find(const std::string& sprite);
  // Adds or replaces a picture by name; returns its texture id.
  int put(const std::string& name, Picture picture);
  // Decodes a host's picture and adds it; empty on success, else why nothing was stored.
  std::string putEncoded(const std::string& name, std::span<const std::uint8_t> bytes);
  // Bytes of pixels held for host pictures.
  std::size_t hostBytes() const { return hostBytes_; }

  // Entries by texture id (ids from kUiFirstPictureTexture up), for uploading.
  const Entry* entry(int texture) const;
  int firstTexture() const;
  int endTexture() const;

 private:
  int slotOf(const std::string& name);
  void release(Entry& e);
  void keepHostBudget(int keep);
  World& world_;
  std::size_t hostBudgetBytes_;
  std::size_t hostBytes_ = 0;
  std::uint64_t useClock_ = 0;
  std::vector<Entry> entries_;
  std::unordered_map<std::string, int> byName_;
};

}  // namespace dl
