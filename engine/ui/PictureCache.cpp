/*
 * Keeps pictures in a vector whose index, added to kUiFirstPictureTexture, is the texture id.
 * Entries are emptied but not erased, so an id stays tied to its name. A name seen for the first
 * time is looked up on disk, while put and putEncoded fill the same slots from memory. Lookups and
 * puts advance a shared clock, which decides the host picture to free when their bytes exceed the
 * budget.
 */
#include "engine/ui/PictureCache.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/Resources.h"
#include "engine/ui/UiQuads.h"

namespace dl {

int PictureCache::slotOf(const std::string& name) {
  auto it = byName_.find(name);
  if (it != byName_.end()) return it->second;
  const int index = static_cast<int>(entries_.size());
  entries_.push_back({name, {}, false, 1});
  byName_.emplace(name, index);
  return index;
}

int PictureCache::texture(const std::string& sprite) {
  if (sprite.empty()) return -1;
  if (auto it = byName_.find(sprite); it != byName_.end()) {
    // A known name never goes back to disk: a sprite that failed to load, or a host picture that
    // was freed, gives -1 until something is put under that name.
    Entry& e = entries_[static_cast<std::size_t>(it->second)];
    e.lastUse = ++useClock_;
    return e.ok ? kUiFirstPictureTexture + it->second : -1;
  }
  const int index = slotOf(sprite);
  Entry& e = entries_[static_cast<std::size_t>(index)];
  const Resources* res = world_.service<Resources>();
  const auto file = res ? res->resourceFile(sprite, {".png", ".jpg", ""}) : std::nullopt;
  if (!file) {
    log::warn("ui: picture '{}' not found", sprite);
    return -1;
  }
  PictureResult r = Picture::load(*file);
  if (!r.ok()) {
    log::warn("ui: picture '{}' cannot be used: {}", sprite, r.error);
    return -1;
  }
  e.picture = std::move(*r.picture);
  e.ok = true;
  return kUiFirstPictureTexture + index;
}

// The pointer goes into entries_, so adding a new name may leave it dangling; use it before the
// next lookup or put.
const Picture* PictureCache::find(const std::string& sprite) {
  const int t = texture(sprite);
  return t < 0 ? nullptr : &entries_[static_cast<std::size_t>(t - kUiFirstPictureTexture)].picture;
}

// Bytes are subtracted before the pixels are dropped, since their size is the amount counted. The
// raised version tells holders of this id that its content changed.
void PictureCache::release(Entry& e) {
  if (e.hosted) hostBytes_ -= e.picture.rgba.size();
  e.picture = {};
  e.ok = false;
  e.hosted = false;
  ++e.version;
}

int PictureCache::put(const std::string& name, Picture picture) {
  const int index = slotOf(name);
  Entry& e = entries_[static_cast<std::size_t>(index)];
  release(e);
  e.picture = std::move(picture);
  e.ok = true;
  e.lastUse = ++useClock_;
  return kUiFirstPictureTexture + index;
}

std::string PictureCache::putEncoded(const std::string& name, std::span<const std::uint8_t> bytes) {
  PictureResult r = Picture::decode(bytes, kHostMaxPixels);
  if (!r.ok()) {
    log::warn("ui: picture '{}' was not added: {}", name, r.error);
    return r.error;
  }
  // put releases the old picture and clears hosted, so the flag and the byte count are set after
  // it; replacing a host picture therefore counts only the new one.
  const int index = put(name, std::move(*r.picture)) - kUiFirstPictureTexture;
  Entry& e = entries_[static_cast<std::size_t>(index)];
  e.hosted = true;
  hostBytes_ += e.picture.rgba.size();
  keepHostBudget(index);
  return {};
}

// With the default 64 MiB budget, four 2048x2048 pictures of 16 MiB fit, and a fifth frees the one
// with the lowest lastUse.
void PictureCache::keepHostBudget(int keep) {
  while (hostBytes_ > hostBudgetBytes_) {
    Entry* oldest = nullptr;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
      Entry& e = entries_[i];
      if (!e.hosted || static_cast<int>(i) == keep) continue;
      if (!oldest || e.lastUse < oldest->lastUse) oldest = &e;
    }
    if (!oldest) return;  // only the new picture is left, and it fits one picture's bound
    log::info("ui: host picture '{}' freed to stay within {} bytes", oldest->name, hostBudgetBytes_);
    release(*oldest);
  }
}

const PictureCache::Entry* PictureCache::entry(int texture) const {
  const int index = texture - kUiFirstPictureTexture;
  if (index < 0 || index >= static_cast<int>(entries_.size())) return nullptr;
  return &entries_[static_cast<std::size_t>(index)];
}

int PictureCache::firstTexture() const {
  return kUiFirstPictureTexture;
}

int PictureCache::endTexture() const {
  return kUiFirstPictureTexture + static_cast<int>(entries_.size());
}

}  // namespace dl
