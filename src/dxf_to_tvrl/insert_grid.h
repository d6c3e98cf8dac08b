// The grid of a MINSERT (an INSERT with column and row counts, groups 70 and 71, and their
// spacings, 44 and 45): every copy as an insert of its own, at its place in the grid turned
// with the insert, then carried to world coordinates.
#pragma once

#include <cmath>
#include <string>

#include "dxf_to_tvrl/dxf_entity.h"
#include "dxf_to_tvrl/object_coordinates.h"
#include "shell/geometry.h"

namespace dxf_to_tvrl {

// More copies than this are not drawn: a grid of absurd counts would write without end.
inline constexpr long kMostGridCopies = 10000;

// Reports that a grid of `copies` was cut to kMostGridCopies.
void ReportGridCut(const DxfEntity& insert, long copies);

// The copies of a grid of those counts (70 columns, 71 rows; with `grid` false, or counts
// below 2, the one copy) and how many of them are drawn.
struct GridCounts {
  long columns = 1;
  long rows = 1;
  long copies = 1;
};
inline GridCounts CountGrid(int columns, int rows, bool grid) {
  GridCounts counts;
  counts.columns = grid && columns > 1 ? columns : 1;
  counts.rows = grid && rows > 1 ? rows : 1;
  counts.copies = counts.columns * counts.rows;
  return counts;
}

// Hands the offset (dx, dy) of each copy from the insertion point to `place`, row by row,
// at most kMostGridCopies: its column and row times the spacings, turned by the insert's
// rotation (degrees).
template <class Place>
void ForEachGridPlace(const GridCounts& counts, double rotation, double column_spacing, double row_spacing, Place place) {
  const double a = rotation * shell::kRadiansPerDegree;
  const double cos = std::cos(a);
  const double sin = std::sin(a);
  long made = 0;
  for (long row = 0; row < counts.rows && made < kMostGridCopies; ++row) {
    for (long column = 0; column < counts.columns && made < kMostGridCopies; ++column, ++made) {
      const double dx = static_cast<double>(column) * column_spacing;
      const double dy = static_cast<double>(row) * row_spacing;
      place(dx * cos - dy * sin, dx * sin + dy * cos);
    }
  }
}

// Hands each copy of the insert's grid to `copy`, row by row; with `grid` false, or
// counts below 2, the insert is its one copy. Each copy is carried to world coordinates
// (CarryToWorld) after its place in the grid, which is in the insert's own plane.
template <class Copy>
void ForEachGridCopy(const DxfEntity& insert, bool grid, Copy copy) {
  const GridCounts counts = CountGrid(insert.Flags, insert.Flags71, grid);
  if (counts.copies > kMostGridCopies) ReportGridCut(insert, counts.copies);
  ForEachGridPlace(counts, insert.Angle1, insert.ColumnSpacing, insert.RowSpacing, [&](double dx, double dy) {
    DxfEntity one = insert;
    one.X[1] += dx;
    one.Y[1] += dy;
    CarryToWorld(one);
    copy(one);
  });
}

}  // namespace dxf_to_tvrl
