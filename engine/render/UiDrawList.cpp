/*
 * Collects 2D quads and owns the pixels of the textures they name. A texture id is an index into
 * textures_, which only grows, so ids stay valid for the list's life. Pixel changes are signalled
 * through a version counter, and pictures are loaded on first request and then found by path. For
 * drawing, the quads are cut into runs that share their state.
 */
#include "engine/render/UiDrawList.h"

#include "engine/core/Log.h"
#include "engine/data/Resources.h"
#include "engine/render/RgbaImage.h"

namespace dl {

UiDrawList::UiDrawList() {
  UiTexture white;
  white.width = white.height = 1;
  white.pixels = {255, 255, 255, 255};
  // Has to be the first texture added, because kWhiteTexture is index 0.
  textures_.push_back(std::move(white));
}

void UiDrawList::addRect(const Vec2& min, const Vec2& max, const Color& color, UiTextureId texture,
                         const Vec2& uvMin, const Vec2& uvMax, const UiRect& clip) {
  UiDrawQuad q;
  q.position[0] = Vec2(min.x, min.y);
  q.position[1] = Vec2(max.x, min.y);
  q.position[2] = Vec2(max.x, max.y);
  q.position[3] = Vec2(min.x, max.y);
  // Screen y grows up, texture v grows down.
  q.uv[0] = Vec2(uvMin.x, uvMax.y);
  q.uv[1] = Vec2(uvMax.x, uvMax.y);
  q.uv[2] = Vec2(uvMax.x, uvMin.y);
  q.uv[3] = Vec2(uvMin.x, uvMin.y);
  q.color = color;
  q.texture = texture;
  q.clip = clip;
  quads_.push_back(q);
}

UiTextureId UiDrawList::createTexture(int width, int height, TextureFormat format) {
  UiTexture t;
  t.format = format;
  textures_.push_back(std::move(t));
  const UiTextureId id = textureCount() - 1;
  // Sizes and zero-fills the entry just added, which also moves its version from 1 to 2.
  resizeTexture(id, width, height);
  return id;
}

void UiDrawList::resizeTexture(UiTextureId id, int width, int height) {
  // The white texture keeps its single texel, since plain quads and failed pictures draw with it.
  if (!validTexture(id) || id == kWhiteTexture) return;
  UiTexture& t = textures_[static_cast<std::size_t>(id)];
  t.width = width > 0 ? width : 1;
  t.height = height > 0 ? height : 1;
  const std::size_t bpp = t.format == TextureFormat::R8 ? 1 : 4;
  t.pixels.assign(static_cast<std::size_t>(t.width) * static_cast<std::size_t>(t.height) * bpp, 0);
  ++t.version;
}

std::vector<std::uint8_t>& UiDrawList::texturePixels(UiTextureId id) {
  // The reference holds only until another texture is added, as growing textures_ may move its
  // elements. An invalid id yields the white texture's pixels.
  return textures_[static_cast<std::size_t>(validTexture(id) ? id : kWhiteTexture)].pixels;
}

void UiDrawList::markDirty(UiTextureId id) {
  if (validTexture(id)) ++textures_[static_cast<std::size_t>(id)].version;
}

const UiTexture& UiDrawList::texture(UiTextureId id) const {
  return textures_[static_cast<std::size_t>(validTexture(id) ? id : kWhiteTexture)];
}

Vec2 UiDrawList::textureSize(UiTextureId id) const {
  const UiTexture& t = texture(id);
  return Vec2(static_cast<float>(t.width), static_cast<float>(t.height));
}

UiTextureId UiDrawList::picture(const std::string& resourcePath) {
  if (auto it = pictures_.find(resourcePath); it != pictures_.end()) return it->second;
  UiTextureId id = kWhiteTexture;
  std::optional<std::string> file;
  if (resources_) file = resources_->resourceFile(resourcePath, {".png", ".jpg", ".jpeg", ".bmp", ".tga"});
  if (!file) {
    log::error("picture '{}' not found in the resources", resourcePath);
  } else if (auto pic = loadRgbaImage(*file)) {
    UiTexture t;
    t.width = pic->width;
    t.height = pic->height;
    t.pixels = std::move(pic->rgba);
    t.source = resourcePath;
    textures_.push_back(std::move(t));
    id = textureCount() - 1;
  }
  // Failures are remembered as well, so a missing picture is searched for and logged once. It also
  // means setResources must come before the first request for a path.
  pictures_.emplace(resourcePath, id);
  return id;
}

UiTextureId UiDrawList::pictureFile(const std::string& filePath) {
  // The prefix keeps file paths apart from resource paths in the shared map.
  const std::string key = "file:" + filePath;
  if (auto it = pictures_.find(key); it != pictures_.end()) return it->second;
  UiTextureId id = kWhiteTexture;
  if (auto pic = loadRgbaImage(filePath)) {
    UiTexture t;
    t.width = pic->width;
    t.height = pic->height;
    t.pixels = std::move(pic->rgba);
    t.source = filePath;
    textures_.push_back(std::move(t));
    id = textureCount() - 1;
  }
  pictures_.emplace(key, id);
  return id;
}

void UiDrawList::batches(std::vector<UiBatch>& out) const {
  out.clear();
  for (int i = 0; i < static_cast<int>(quads_.size()); ++i) {
    const UiDrawQuad& q = quads_[static_cast<std::size_t>(i)];
    // Only neighbours merge, because list order is blending order: textures A, A, B, A give three
    // batches, starting at quads 0, 2 and 3.
    if (!out.empty() && out.back().texture == q.texture && out.back().clip == q.clip &&
        out.back().firstQuad + out.back().quadCount == i) {
      ++out.back().quadCount;
      continue;
    }
    out.push_back(UiBatch{q.texture, q.clip, i, 1});
  }
}

}  // namespace dl
