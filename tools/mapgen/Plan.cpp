/*
 * Draws a map from above as lines of text, one character a cell, and ends with a legend.
 * Everything goes into one grid in a fixed order, and later marks replace earlier ones: pits,
 * sight lines, solid boxes, then the spots, with the player start last. Pits, lines and spots come
 * from the description; the boxes come from the built layout, and their source strings lead back
 * to the entry that decides their character.
 */
#include "Plan.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "Geometry.h"
#include "LayoutCheck.h"

namespace mapgen {

namespace {

constexpr double kColumn = 1.0;
constexpr double kRow = 2.0;
constexpr double kMargin = 3.0;
// Roofs and lintels stand over the floor; the plan shows what blocks a walker.
constexpr double kBodyHeight = 1.8;

bool startsWith(const std::string& s, const std::string& prefix) {
  return s.rfind(prefix, 0) == 0;
}

// The source must start with the prefix. Reading stops at the first character that is no digit, so
// "/houses/2/size" gives 2.
int indexAfter(const std::string& source, const std::string& prefix) {
  return std::atoi(source.c_str() + prefix.size());
}

// The index found in the source is used as it stands, so the layout has to be built from this same
// map.
char solidChar(const MapDescription& map, const Box& b) {
  const std::string& s = b.source;
  if (s == "/compound") return '#';
  if (startsWith(s, "/walls/"))
    return map.walls[static_cast<std::size_t>(indexAfter(s, "/walls/"))].height >= 1.5 ? '=' : '-';
  if (startsWith(s, "/houses/")) {
    switch (map.houses[static_cast<std::size_t>(indexAfter(s, "/houses/"))].style) {
      case HouseStyle::Open:
        return 'o';
      case HouseStyle::Ruin:
        return 'R';
      case HouseStyle::Block:
        return 'B';
      default:
        return 'H';
    }
  }
  if (startsWith(s, "/crates/")) return 'c';
  if (startsWith(s, "/barrels/")) return 'b';
  if (startsWith(s, "/trees/")) return 'T';
  if (startsWith(s, "/fountains/")) return 'F';
  if (startsWith(s, "/vehicles/")) return 'v';
  if (startsWith(s, "/rubble/")) return 'r';
  if (startsWith(s, "/logPiles/")) return 'L';
  if (startsWith(s, "/lamps/")) return 'l';
  if (startsWith(s, "/fires/")) return 'f';
  return '?';
}

}  // namespace

std::string planText(const MapDescription& map, const Layout& layout) {
  const Compound& c = map.compound;
  const double x0 = c.center.x - c.size.x * 0.5 - kMargin, x1 = c.center.x + c.size.x * 0.5 + kMargin;
  const double z0 = c.center.z - c.size.z * 0.5 - kMargin, z1 = c.center.z + c.size.z * 0.5 + kMargin;
  // Rounded up, so a part of a cell at the far edge still gets a whole one: a compound 40 by 30.5
  // is 46 by 36.5 with its margins, which makes 46 columns and 19 rows.
  const int cols = static_cast<int>(std::ceil((x1 - x0) / kColumn));
  const int rows = static_cast<int>(std::ceil((z1 - z0) / kRow));
  std::vector<std::string> grid(static_cast<std::size_t>(rows),
                                std::string(static_cast<std::size_t>(cols), ' '));
  auto cellOf = [&](const V2& p, int& col, int& row) {
    col = static_cast<int>(std::floor((p.x - x0) / kColumn));
    // Text runs from north to south while z grows northwards, so rows count down: with z0 at -18
    // and 18 rows, z = -18 lands in row 17 and z = 17.9 in row 0. Both numbers are set even when
    // the result is false, and the area fills below rely on that.
    row = rows - 1 - static_cast<int>(std::floor((p.z - z0) / kRow));
    return col >= 0 && col < cols && row >= 0 && row < rows;
  };

  auto fill = [&](V2 lo, V2 hi, char ch) {
    int c0, r0, c1, r1;
    // The north-west corner gives the lowest column and row, the south-east one the highest. An
    // area wholly outside the grid ends up with its first cell after its last, so the loops do not
    // run.
    cellOf(V2{std::max(lo.x, x0), std::min(hi.z, z1 - 1e-9)}, c0, r0);
    cellOf(V2{std::min(hi.x, x1 - 1e-9), std::max(lo.z, z0)}, c1, r1);
    for (int r = std::max(0, r0); r <= std::min(rows - 1, r1); ++r)
      for (int col = std::max(0, c0); col <= std::min(cols - 1, c1); ++col)
        grid[static_cast<std::size_t>(r)][static_cast<std::size_t>(col)] = ch;
  };
  // The 1 cm inset keeps an edge that lies on a cell border out of the next cell: from x 2 to 4 a
  // pit fills two columns, not three.
  for (const Pit& p : map.pits)
    fill(V2{p.position.x - p.size.x * 0.5 + 0.01, p.position.z - p.size.z * 0.5 + 0.01},
         V2{p.position.x + p.size.x * 0.5 - 0.01, p.position.z + p.size.z * 0.5 - 0.01}, p.water ? '~' : 'x');
  // Sight lines first, so what stands at their ends is drawn over them.
  for (const SightLine& l : map.sightLines) {
    const double length = std::hypot(l.to.x - l.from.x, l.to.z - l.from.z);
    // Steps of half a metre are shorter than a cell's sides, so no column or row along the way is
    // jumped over.
    for (double t = 0; t <= length; t += 0.5) {
      const V2 p{l.from.x + (l.to.x - l.from.x) * t / length, l.from.z + (l.to.z - l.from.z) * t / length};
      int col, row;
      // Only blank cells take the colon, so a pit under the line stays visible.
      if (cellOf(p, col, row) && grid[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)] == ' ')
        grid[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)] = ':';
    }
  }
  for (const Box& b : solidBoxes(layout)) {
    // Roofs over a walker's head and the pits' linings under the ground are not in the way.
    if (b.source == "/ground" || b.bottom() >= kBodyHeight || b.top() <= 0.01) continue;
    const char ch = solidChar(map, b);
    // The bounds only narrow the search. A turned box does not fill them, so each cell inside is
    // tested against the box itself.
    V2 lo, hi;
    footprintBounds(b, lo, hi);
    int c0, r0, c1, r1;
    cellOf(V2{std::max(lo.x, x0), std::min(hi.z, z1 - 1e-9)}, c0, r0);
    cellOf(V2{std::min(hi.x, x1 - 1e-9), std::max(lo.z, z0)}, c1, r1);
    for (int r = std::max(0, r0); r <= std::min(rows - 1, r1); ++r) {
      for (int col = std::max(0, c0); col <= std::min(cols - 1, c1); ++col) {
        Box cell;
        // Undoes the row flip of cellOf: with z0 at -18 and 18 rows, row 0 has its middle at z =
        // 17.
        cell.center = V3{x0 + (col + 0.5) * kColumn, 0.9, z0 + (rows - r - 0.5) * kRow};
        // The tall half height takes height out of the test, leaving the footprint; boxes out of a
        // walker's way were skipped above.
        cell.half = V3{kColumn * 0.5, 100, kRow * 0.5};
        if (overlaps(cell, b, 0.01)) grid[static_cast<std::size_t>(r)][static_cast<std::size_t>(col)] = ch;
      }
    }
  }
  auto mark = [&](const V2& p, char ch) {
    int col, row;
    if (cellOf(p, col, row)) grid[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)] = ch;
  };
  for (const Spot& s : map.waypoints) mark(s.position, 'w');
  for (const Spot& s : map.spawnNodes) mark(s.position, 'S');
  for (const Pickup& p : map.pickups) mark(p.position, '+');
  for (const Spot& s : map.practiceTargets) mark(s.position, 't');
  for (const Spot& s : map.boss.patrol) mark(s.position, 'p');
  if (map.boss.present) mark(map.boss.position, 'K');
  mark(map.playerStart.position, 'P');

  std::string out;
  for (const std::string& line : grid) {
    std::string trimmed = line;
    // A blank row finds nothing, and npos + 1 wraps to 0, so the whole row is erased but its line
    // break stays and the row count holds.
    trimmed.erase(trimmed.find_last_not_of(' ') + 1);
    out += trimmed + "\n";
  }
  char legend[256];
  // planPicture takes the leading "x " of this line as the end of the grid, so the two must change
  // together.
  std::snprintf(legend, sizeof legend,
                "x %.0f (left) to %.0f, z %.0f (bottom) to %.0f; a column is %.0f m, a row %.0f m\n", x0, x1,
                z0, z1, kColumn, kRow);
  out += legend;
  out +=
      "# ring wall  = garden wall  - low wall  H house  B block  o open house  R ruin  c crate  b barrel\n"
      "T tree  F fountain  v vehicle  r rubble  L log pile  l lamp  f fire  ~ water  x pit  : sight line\n"
      "P player start  S spawn node  w waypoint  + pickup  t practice target  K boss  p boss patrol\n";
  return out;
}

}  // namespace mapgen
