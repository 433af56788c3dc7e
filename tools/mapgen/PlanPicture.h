#pragma once
// The map's plan as a small picture for the selection screens: each plan cell becomes a block
// of pixels in the map's own palette, so a card looks like the map it leads to.
#include <map>
#include <string>

#include "engine/render/RgbaImage.h"

namespace mapgen {

// One column is 1 m and one row 2 m, so a cell is `cellWidth` wide and twice as tall.
struct PlanPictureStyle {
  int cellWidth = 4;
  // The description's "settings.palette" colours by slot name ("ground", "wall", "roof", ...);
  // missing slots fall back to neutral defaults.
  std::map<std::string, std::string> palette;
};

// The grid part of mapgen's plan text (the lines before its legend). Empty picture when the
// text has no grid.
dl::RgbaImage planPicture(const std::string& planText, const PlanPictureStyle& style);

// The palette colours of a description's settings, or none.
std::map<std::string, std::string> descriptionPalette(const std::string& descriptionText);

}  // namespace mapgen
