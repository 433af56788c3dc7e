/*
 * Turns the UI's quads into draw-list quads and maps each UI texture id to a texture of that list.
 * Each fill clears the list, shrinks textures of freed pictures, then copies the quads in order,
 * bringing a texture up to date when a quad first needs it. The cached ids and versions hold for
 * one list only, so a different list starts them afresh.
 */
#include "engine/ui/UiDrawListBuilder.h"

#include <algorithm>

#include "engine/render/UiDrawList.h"
#include "engine/ui/UiSystem.h"

namespace dl {

void UiDrawListBuilder::syncAtlas(UiDrawList& list, UiSystem& ui) {
  const GlyphAtlas& atlas = ui.font().atlas();
  // No texture in this list yet, so the remembered size and version start over with it.
  if (atlas_.texture < 0) {
    atlas_.texture = list.createTexture(atlas.width(), atlas.height(), TextureFormat::R8);
    atlasWidth_ = atlas.width();
    atlasHeight_ = atlas.height();
    atlas_.version = 0;
  }
  if (atlas_.version == atlas.version()) return;
  if (atlasWidth_ != atlas.width() || atlasHeight_ != atlas.height()) {
    // The texture must have the atlas's new size before the pixels are copied below.
    list.resizeTexture(atlas_.texture, atlas.width(), atlas.height());
    atlasWidth_ = atlas.width();
    atlasHeight_ = atlas.height();
  }
  std::vector<std::uint8_t>& pixels = list.texturePixels(atlas_.texture);
  pixels.assign(atlas.pixels().begin(), atlas.pixels().end());
  list.markDirty(atlas_.texture);
  atlas_.version = atlas.version();
}

int UiDrawListBuilder::textureFor(UiDrawList& list, UiSystem& ui, int uiTexture) {
  if (uiTexture == kUiWhiteTexture) return kWhiteTexture;
  if (uiTexture == kUiGlyphTexture) {
    syncAtlas(list, ui);
    return atlas_.texture;
  }
  const PictureCache::Entry* e = ui.pictures().entry(uiTexture);
  // Picture ids start at 2, so id 5 uses slot 3; the resize below then makes four slots, and
  // skipped ones keep texture -1.
  const auto index = static_cast<std::size_t>(uiTexture - kUiFirstPictureTexture);
  if (!e || !e->ok) return kWhiteTexture;
  if (pictures_.size() <= index) pictures_.resize(index + 1);
  Upload& u = pictures_[index];
  if (u.texture < 0)
    u.texture = list.createTexture(e->picture.width, e->picture.height, TextureFormat::Rgba8);
  if (u.version != e->version) {
    const UiTexture& t = list.texture(u.texture);
    if (t.width != e->picture.width || t.height != e->picture.height)
      list.resizeTexture(u.texture, e->picture.width, e->picture.height);
    list.texturePixels(u.texture).assign(e->picture.rgba.begin(), e->picture.rgba.end());
    list.markDirty(u.texture);
    u.version = e->version;
  }
  return u.texture;
}

void UiDrawListBuilder::releaseFreed(UiDrawList& list, UiSystem& ui) {
  // A picture the cache freed frees its texture's pixels too, drawn or not.
  for (std::size_t i = 0; i < pictures_.size(); ++i) {
    Upload& u = pictures_[i];
    const PictureCache::Entry* e = ui.pictures().entry(kUiFirstPictureTexture + static_cast<int>(i));
    // Skips slots never uploaded, pictures still usable, and those already released at this
    // version.
    if (u.texture < 0 || !e || e->ok || u.version == e->version) continue;
    list.resizeTexture(u.texture, 1, 1);
    // Shrinking a vector keeps its capacity, so the memory has to be given back explicitly.
    list.texturePixels(u.texture).shrink_to_fit();
    // Marks the release as done; a usable entry with another version makes textureFor size and
    // fill the texture again.
    u.version = e->version;
  }
}

void UiDrawListBuilder::fill(UiDrawList& list, UiSystem& ui) {
  if (list_ != &list) {  // another list: its textures are not ours
    list_ = &list;
    atlas_ = {};
    pictures_.clear();
  }
  list.clear();
  // Must follow the list check above, because the stored texture ids mean nothing in another list.
  releaseFreed(list, ui);
  for (const UiQuad& q : ui.quads().quads()) {
    UiDrawQuad d;
    for (std::size_t i = 0; i < 4; ++i) {
      d.position[i] = q.corners[i].position;
      d.uv[i] = q.corners[i].uv;
    }
    d.color = q.color;
    d.texture = textureFor(list, ui, q.texture);
    if (q.clipped) d.clip = UiRect{q.clip.min(), q.clip.max()};
    list.add(d);
  }
}

}  // namespace dl
