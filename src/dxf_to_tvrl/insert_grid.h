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

// Hands each copy of the insert's grid to `copy`, row by row; with `grid` false, or
// counts below 2, the insert is its one copy. Each copy is carried to world coordinates
// (CarryToWorld) after its place in the grid, which is in the insert's own plane.
template <class Copy>
void ForEachGridCopy(const DxfEntity& insert, bool grid, Copy copy) {
  const long columns = grid && insert.Flags > 1 ? insert.Flags : 1;
  const long rows = grid && insert.Flags71 > 1 ? insert.Flags71 : 1;
  const long copies = columns * rows;
  if (copies > kMostGridCopies) ReportGridCut(insert, copies);
  const double a = insert.Angle1 * shell::kRadiansPerDegree;
  const double cos = std::cos(a);
  const double sin = std::sin(a);
  long made = 0;
  for (long row = 0; row < rows && made < kMostGridCopies; ++row) {
    for (long column = 0; column < columns && made < kMostGridCopies; ++column, ++made) {
      DxfEntity one = insert;
      const double dx = static_cast<double>(column) * insert.ColumnSpacing;
      const double dy = static_cast<double>(row) * insert.RowSpacing;
      one.X[1] += dx * cos - dy * sin;
      one.Y[1] += dx * sin + dy * cos;
      CarryToWorld(one);
      copy(one);
    }
  }
}

}  // namespace dxf_to_tvrl
