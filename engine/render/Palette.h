#pragma once
// Named colour slots that meshes paint with instead of fixed colours, so one house mesh reads as
// whitewash on one map and sandstone on the next. A scene's "palette" settings recolour slots.
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/core/Math.h"

namespace dl {

enum class PaletteSlot : std::uint8_t {
  None = 0,  // the vertex keeps its own colour
  Ground,
  Wall,
  Roof,
  Trim,
  Wood,
  Metal,
  Foliage,
  Bark,
  Accent,
  Skin,
  Cloth,
  Gear,
  Concrete,
  Paint,
  Glass,
};

inline constexpr int kPaletteSize = 16;

// Lower-case slot name ("wall"); "none" for PaletteSlot::None.
const char* paletteSlotName(PaletteSlot slot);
std::optional<PaletteSlot> paletteSlotFromName(std::string_view name);

struct Palette {
  std::array<Vec3, kPaletteSize> colors{};

  // The engine's own warm, dusty default look.
  static Palette defaults();
  const Vec3& operator[](PaletteSlot slot) const { return colors[static_cast<int>(slot)]; }
  Vec3& operator[](PaletteSlot slot) { return colors[static_cast<int>(slot)]; }
};

}  // namespace dl
