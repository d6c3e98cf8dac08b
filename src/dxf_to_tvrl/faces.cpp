// Faces as polygon arrays or outlines.
#include "dxf_to_tvrl/faces.h"

#include "dxf_to_tvrl/insert_expansion.h"
#include "dxf_to_tvrl/layer_table.h"
#include "dxf_to_tvrl/statement_writers.h"
#include "dxf_to_tvrl/translation_state.h"
#include "dxf_to_tvrl/tvrl_output.h"

namespace dxf_to_tvrl {

namespace {

// Writes a four-corner face either as one POLYDAT array with the POLYGON that reads it, or as up
// to four separate lines, chosen by the TVRL version. Both ways drop an edge whose two ends
// coincide, so a triangle stored with a doubled corner comes out with three sides. Open inserts
// are applied to all corners at once for the polygon, but line by line for the outline.
constexpr int kLastColumn = 75;
constexpr std::string_view kIndent = "      ";
constexpr int kCorners = 4;

bool SamePoint(const DxfEntity& e, std::size_t i, std::size_t j) {
  return e.X[i] == e.X[j] && e.Y[i] == e.Y[j] && e.Z[i] == e.Z[j];
}

// Corners count from 1, so 4 is followed by 1.
std::size_t NextCorner(std::size_t i) { return i == kCorners ? 1 : i + 1; }

}  // namespace

void ArrayValues::Put(double value) {
  if (!first_) {
    // The separator goes out before the width test, so a broken line ends with it.
    PutSeparator();
    column_ += 2;
  }
  first_ = false;
  char room[kSixDecimalsRoom];
  NumberText general;
  const std::string_view text = CoordinateText(value, room, general);
  const int length = static_cast<int>(text.size());
  // With 66 columns used, a value of 9 characters still fits and one of 10 starts a new line. The
  // initial column of 76 forces this break for the first value.
  if (column_ + length > kLastColumn) {
    EndLine();
    // Qualified because the member Put hides the namespace's function.
    dxf_to_tvrl::Put(kIndent);
    column_ = static_cast<int>(kIndent.size());
  }
  dxf_to_tvrl::Put(text);
  column_ += length;
}

// The entity is taken by value, so carrying the points leaves the caller's record unchanged.
void WriteFace(DxfEntity e, int group) {
  if (Current().state.InsertDepth >= 1) CarryPoints(e, kCorners);
  int repeated = 0;
  for (std::size_t i = 1; i <= kCorners; ++i) {
    // Must be the same test as in the loop that writes the values, or the declared size would not
    // match them. Corners 3 and 4 equal give 9 values and 3 corners.
    if (SamePoint(e, i, NextCorner(i))) ++repeated;
  }
  Put("ARRAY POLYDAT[");
  PutInteger(3 * (kCorners - repeated));
  Put("]={");
  ArrayValues values;
  for (std::size_t i = 1; i <= kCorners; ++i) {
    if (SamePoint(e, i, NextCorner(i))) continue;
    values.Put(e.X[i]);
    values.Put(e.Y[i]);
    values.Put(e.Z[i]);
  }
  EndLine();
  PutLine("}");
  // A 3DFACE is a surface, never filled.
  const bool filled = (e.Kind == EntityKind::kTrace || e.Kind == EntityKind::kSolid) && Current().layers.FillMode;
  Put("POLYGON ");
  PutInteger(filled ? 2 : 1);
  Put(", 15, ");
  PutInteger(kCorners - repeated);
  Put(", POLYDAT, ");
  WriteColour(e.Colour);
  WriteLevel(e.Level);
  WriteLineTypeAndGroup(e.LineType, group);
}

void WriteFaceOutline(DxfEntity& e, int group) {
  // Runs downwards because the ranges overlap: going up, corner 1 would overwrite corner 3 before
  // it had moved to 5.
  for (std::size_t k = kCorners; k >= 1; --k) {
    e.X[k + 2] = e.X[k];
    e.Y[k + 2] = e.Y[k];
    e.Z[k + 2] = e.Z[k];
  }
  for (std::size_t i = 3; i <= 6; ++i) {
    // Point 6 holds corner 4 and joins back to point 3, corner 1, closing the outline.
    const std::size_t j = i == 6 ? 3 : i + 1;
    if (SamePoint(e, i, j)) continue;
    e.X[1] = e.X[i];
    e.Y[1] = e.Y[i];
    e.Z[1] = e.Z[i];
    e.X[2] = e.X[j];
    e.Y[2] = e.Y[j];
    e.Z[2] = e.Z[j];
    if (Current().state.InsertDepth >= 1) {
      TransformLine(e, group);
    } else {
      WriteTvrlLine(e, group);
    }
  }
}

void WriteFaceForVersion(DxfEntity& e, int group) {
  if (Current().state.TvrlVersion == 'A' || Current().state.TvrlVersion == 'B') {
    WriteFace(e, group);
  } else {
    WriteFaceOutline(e, group);
  }
}

}  // namespace dxf_to_tvrl
