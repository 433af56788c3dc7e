/*
 * Turns the plan text into pixels: it reads rows up to the legend, looks up a colour for each
 * character and fills one block of pixels per cell. The colours come from the style's palette,
 * which descriptionPalette can read out of a description's text. Missing or malformed colours fall
 * back to defaults instead of failing.
 */
#include "PlanPicture.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <sstream>
#include <vector>

namespace mapgen {

namespace {

using Rgb = std::array<std::uint8_t, 3>;

// Takes seven characters, "#RRGGBB". A letter that is no hex digit stops strtoul early, so the end
// check fails and the fallback is used. "#3b312b" gives 59, 49, 43, as each cast keeps the low
// byte.
Rgb parseHex(const std::string& hex, Rgb fallback) {
  if (hex.size() != 7 || hex[0] != '#') return fallback;
  char* end = nullptr;
  const unsigned long v = std::strtoul(hex.c_str() + 1, &end, 16);
  if (end != hex.c_str() + 7) return fallback;
  return {static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 8),
          static_cast<std::uint8_t>(v)};
}

Rgb scaled(Rgb c, float f) {
  // Clamped before the cast, since a factor above 1 can leave the byte's range: 240 * 1.15 is 276
  // and becomes 255.
  for (auto& ch : c) ch = static_cast<std::uint8_t>(std::clamp(ch * f, 0.0f, 255.0f));
  return c;
}

struct Colours {
  Rgb ground, wall, roof, trim, wood, foliage, concrete, accent, paint;
};

Colours coloursOf(const PlanPictureStyle& style) {
  auto slot = [&](const char* name, Rgb fallback) {
    const auto it = style.palette.find(name);
    return it == style.palette.end() ? fallback : parseHex(it->second, fallback);
  };
  return {slot("ground", {176, 160, 120}),   slot("wall", {220, 210, 190}), slot("roof", {160, 80, 60}),
          slot("trim", {210, 200, 170}),     slot("wood", {140, 100, 60}),  slot("foliage", {80, 130, 60}),
          slot("concrete", {180, 175, 165}), slot("accent", {80, 100, 70}), slot("paint", {120, 130, 80})};
}

// What a plan character looks like from above. Markers (spawn nodes, waypoints, pickups, the
// player start) are not things on the ground: they show the ground under them.
Rgb cellColour(char ch, const Colours& c) {
  switch (ch) {
    case '#':
      return scaled(c.wall, 0.8f);
    case '=':
      return c.wall;
    case '-':
      return c.trim;
    case 'H':
      return c.roof;
    case 'B':
      return c.concrete;
    case 'o':
      return c.wood;
    case 'R':
      return scaled(c.concrete, 0.7f);
    case 'c':
    case 'L':
      return scaled(c.wood, 0.8f);
    case 'b':
      return c.accent;
    case 'T':
      return c.foliage;
    case 'F':
      return scaled(c.concrete, 1.15f);
    case 'v':
      return c.paint;
    case 'r':
      return scaled(c.concrete, 0.85f);
    case 'l':
      return c.trim;
    case 'f':
      return {224, 112, 48};
    case '~':
      return {58, 110, 165};
    case 'x':
      return {42, 37, 32};
    default:
      // Blank cells, sight lines and the '?' of an unknown solid end here too.
      return c.ground;
  }
}

}  // namespace

dl::RgbaImage planPicture(const std::string& planText, const PlanPictureStyle& style) {
  std::vector<std::string> rows;
  std::istringstream in(planText);
  std::string line;
  std::size_t cols = 0;
  // The legend starts with its "x <left> (left)" line.
  while (std::getline(in, line) && line.rfind("x ", 0) != 0) {
    rows.push_back(line);
    // The plan trims trailing spaces, so rows differ in length and the longest one sets the width.
    cols = std::max(cols, line.size());
  }
  dl::RgbaImage picture;
  if (rows.empty() || cols == 0 || style.cellWidth <= 0) return picture;
  const int cw = style.cellWidth, ch = style.cellWidth * 2;
  picture.width = static_cast<int>(cols) * cw;
  picture.height = static_cast<int>(rows.size()) * ch;
  // Filling with 255 also sets alpha; the loop below writes three bytes of each pixel and leaves
  // the fourth opaque.
  picture.rgba.assign(static_cast<std::size_t>(picture.width) * picture.height * 4, 255);
  const Colours colours = coloursOf(style);
  for (std::size_t r = 0; r < rows.size(); ++r) {
    for (std::size_t col = 0; col < cols; ++col) {
      const char cell = col < rows[r].size() ? rows[r][col] : ' ';
      const Rgb rgb = cellColour(cell, colours);
      for (int y = 0; y < ch; ++y) {
        for (int x = 0; x < cw; ++x) {
          // With cells 4 wide and 8 tall and 46 columns, the picture is 184 wide, and the cell at
          // row 1, column 2 starts at pixel 8 * 184 + 8 = 1480, byte 5920.
          const std::size_t px = (r * ch + y) * picture.width + col * cw + x;
          std::copy(rgb.begin(), rgb.end(), picture.rgba.begin() + static_cast<std::ptrdiff_t>(px * 4));
        }
      }
    }
  }
  return picture;
}

std::map<std::string, std::string> descriptionPalette(const std::string& descriptionText) {
  std::map<std::string, std::string> palette;
  // Exceptions are off and comments are allowed. Text that does not parse gives a discarded value,
  // which is no object, so the palette comes back empty.
  const nlohmann::json j = nlohmann::json::parse(descriptionText, nullptr, false, true);
  if (!j.is_object()) return palette;
  const auto settings = j.find("settings");
  if (settings == j.end() || !settings->is_object()) return palette;
  const auto p = settings->find("palette");
  if (p == settings->end() || !p->is_object()) return palette;
  for (const auto& [slot, value] : p->items())
    if (value.is_string()) palette[slot] = value.get<std::string>();
  return palette;
}

}  // namespace mapgen
