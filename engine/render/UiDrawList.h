#pragma once
// The UI pass contract. Each frame the UI module clears and refills this list (a world service)
// with 2D quads; the renderer draws it after the 3D pass, in list order, with alpha blending.
//  - Positions are screen pixels, origin at the bottom-left corner, +y up.
//  - Colours are straight (not premultiplied) alpha and multiply the texture's texels.
//  - uv (0, 0) is the top-left of a texture, (1, 1) its bottom-right.
//  - A quad's clip rectangle (pixels) cuts it: scroll views pass their viewport.
//  - Textures are by id: kWhiteTexture, textures the UI creates (the font atlas), or pictures
//    loaded by resource path. R8 textures draw as white with alpha = the texel (glyph coverage).
// The renderer only reads the list; it never clears it.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"

namespace dl {

class Resources;

using UiTextureId = int;
inline constexpr UiTextureId kWhiteTexture = 0;

enum class TextureFormat { Rgba8, R8 };

struct UiRect {
  Vec2 min{-1e9f, -1e9f};
  Vec2 max{1e9f, 1e9f};
  bool operator==(const UiRect& o) const { return min == o.min && max == o.max; }
};
inline constexpr UiRect kNoClip{};

struct UiDrawQuad {
  // Corners in order: bottom-left, bottom-right, top-right, top-left for an upright rectangle
  // (any convex quad in that winding order works: rotated images, skewed bars).
  Vec2 position[4];
  Vec2 uv[4];
  Color color{1.0f};
  UiTextureId texture = kWhiteTexture;
  UiRect clip = kNoClip;
};

struct UiTexture {
  int width = 0;
  int height = 0;
  TextureFormat format = TextureFormat::Rgba8;
  std::vector<std::uint8_t> pixels;  // rows from the top; 4 or 1 byte per texel
  unsigned version = 1;              // bumped by markDirty; back-ends re-upload on change
  std::string source;                // resource path of a picture, else empty
};

// Consecutive quads sharing texture and clip: one draw call.
struct UiBatch {
  UiTextureId texture = kWhiteTexture;
  UiRect clip = kNoClip;
  int firstQuad = 0;
  int quadCount = 0;
};

class UiDrawList {
 public:
  UiDrawList();

  // Quads.
  void clear() { quads_.clear(); }
  void add(const UiDrawQuad& quad) { quads_.push_back(quad); }
  // An upright rectangle; uvMin is the texture's top-left corner of the region shown.
  void addRect(const Vec2& min, const Vec2& max, const Color& color, UiTextureId texture = kWhiteTexture,
               const Vec2& uvMin = Vec2(0.0f), const Vec2& uvMax = Vec2(1.0f), const UiRect& clip = kNoClip);
  const std::vector<UiDrawQuad>& quads() const { return quads_; }

  // Textures.
  UiTextureId createTexture(int width, int height, TextureFormat format);
  // Resizes (content cleared to zero) and marks dirty.
  void resizeTexture(UiTextureId id, int width, int height);
  // Write into these, then markDirty.
  std::vector<std::uint8_t>& texturePixels(UiTextureId id);
  void markDirty(UiTextureId id);
  const UiTexture& texture(UiTextureId id) const;
  int textureCount() const { return static_cast<int>(textures_.size()); }
  bool validTexture(UiTextureId id) const { return id >= 0 && id < textureCount(); }
  Vec2 textureSize(UiTextureId id) const;

  // A picture under the resources ("Pictures/Splash" -> .png/.jpg), loaded once. A missing one
  // is logged once and gives kWhiteTexture.
  UiTextureId picture(const std::string& resourcePath);
  // A picture file by path (tests, tools).
  UiTextureId pictureFile(const std::string& filePath);
  void setResources(const Resources* resources) { resources_ = resources; }

  // The draw calls this list needs, in order.
  void batches(std::vector<UiBatch>& out) const;

 private:
  std::vector<UiDrawQuad> quads_;
  std::vector<UiTexture> textures_;
  std::unordered_map<std::string, UiTextureId> pictures_;
  const Resources* resources_ = nullptr;
};

}  // namespace dl
