/*
 * Translates palette slots to and from their names and supplies the default colours. Both
 * directions use one table indexed by the slot's numeric value, so its order must match the enum.
 */
#include "engine/render/Palette.h"

namespace dl {

namespace {

constexpr std::array<const char*, kPaletteSize> kNames{
    "none", "ground", "wall", "roof",  "trim", "wood",     "metal", "foliage",
    "bark", "accent", "skin", "cloth", "gear", "concrete", "paint", "glass",
};

// Splits 0xRRGGBB into channels from 0 to 1: 0xc2ab7c is 194, 171, 124, or about 0.76, 0.67, 0.49.
Vec3 hex(unsigned rgb) {
  return Vec3(static_cast<float>((rgb >> 16) & 0xff), static_cast<float>((rgb >> 8) & 0xff),
              static_cast<float>(rgb & 0xff)) /
         255.0f;
}

}  // namespace

const char* paletteSlotName(PaletteSlot slot) {
  // An enum value can be cast from any byte, so a number past the table, such as 200, reads as
  // "none".
  const int i = static_cast<int>(slot);
  return i >= 0 && i < kPaletteSize ? kNames[i] : "none";
}

std::optional<PaletteSlot> paletteSlotFromName(std::string_view name) {
  // The match is exact and case-sensitive: "Wall" gives nullopt, whereas "none" is a real hit that
  // returns PaletteSlot::None.
  for (int i = 0; i < kPaletteSize; ++i)
    if (name == kNames[i]) return static_cast<PaletteSlot>(i);
  return std::nullopt;
}

Palette Palette::defaults() {
  Palette p;
  p[PaletteSlot::None] = Vec3(1.0f);
  p[PaletteSlot::Ground] = hex(0xc2ab7c);   // packed sand
  p[PaletteSlot::Wall] = hex(0xe6d7b9);     // limewashed plaster
  p[PaletteSlot::Roof] = hex(0xb45a3c);     // terracotta
  p[PaletteSlot::Trim] = hex(0x7a5840);     // dark timber
  p[PaletteSlot::Wood] = hex(0xb08150);     // crate planks
  p[PaletteSlot::Metal] = hex(0x5f676e);    // gunmetal
  p[PaletteSlot::Foliage] = hex(0x6e9a4c);  // olive leaves
  p[PaletteSlot::Bark] = hex(0x6b4b34);
  p[PaletteSlot::Accent] = hex(0x2f7489);  // painted doors and shutters
  p[PaletteSlot::Skin] = hex(0xd4a27e);
  p[PaletteSlot::Cloth] = hex(0x66734d);  // fatigues
  p[PaletteSlot::Gear] = hex(0x3c3f38);   // boots, belts, grips
  p[PaletteSlot::Concrete] = hex(0xa29f97);
  p[PaletteSlot::Paint] = hex(0xb93b30);  // barrels, warning marks
  p[PaletteSlot::Glass] = hex(0x35505c);  // dark window panes
  return p;
}

}  // namespace dl
