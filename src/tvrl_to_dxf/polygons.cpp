// Polygons and faces from array files.
#include "tvrl_to_dxf/polygons.h"

#include "tvrl_to_dxf/drawing_statements.h"
#include "tvrl_to_dxf/dxf_tables.h"
#include "tvrl_to_dxf/entity_writers.h"
#include "tvrl_to_dxf/settings_and_views.h"
#include "tvrl_to_dxf/statement_codes.h"
#include "tvrl_to_dxf/translation_state.h"

namespace tvrl_to_dxf {

namespace {

constexpr int kFaceCorners = 4;
constexpr int kFaceArgument = 2;  // Ints[2] asks for a face in versions B and C too

// Corner groups of a 3DFACE or SOLID; z only where it is not 0 and the kind carries it.
void WriteFace(GroupSink& target, EntityRecord& rec, ArrayReader& array) {
  const DxfOptions& o = Current().options;
  const bool version_a = o.DxfVersion == 'A';
  WriteGroupString(target, group::kStart, version_a ? "3DFACE" : "SOLID");
  WriteGroupString(target, group::kLayer, rec.Layer);
  WriteGroupString(target, group::kLineTypeName, rec.LineTypeName);
  WriteGroupInteger(target, group::kColour, rec.Colour);
  for (int i = 1; i <= rec.Ints[1] && !array.AtEnd(); ++i) ReadPolygonPoint(array, rec, i);
  if (rec.Ints[1] == 3) CopyPoint(rec, 4, 3);
  if (rec.Ints[1] == 4 && !version_a) {
    // A SOLID takes its corners in zigzag order: 1, 2, then the one beside 1, then 3.
    std::swap(rec.X[3], rec.X[4]);
    std::swap(rec.Y[3], rec.Y[4]);
    std::swap(rec.Z[3], rec.Z[4]);
  }
  if (o.OutputDimensions == 4 && rec.Z[2] != 0.0 && !version_a) {
    WriteGroupReal(target, group::kElevation, rec.Z[2]);
  }
  const bool with_z = o.OutputDimensions == 3 || version_a;
  for (int k = 1; k <= kFaceCorners; ++k) {
    WriteGroupReal(target, group::kFirstX + k - 1, rec.X[k]);
    WriteGroupReal(target, group::kFirstY + k - 1, rec.Y[k]);
    if (with_z && rec.Z[k] != 0.0) WriteGroupReal(target, group::kFirstZ + k - 1, rec.Z[k]);
  }
}

void WriteOutline(GroupSink& target, EntityRecord& rec, ArrayReader& array) {
  const bool polylines = Current().options.UsePolylines;
  const bool open_outline = rec.Command == stmt::kPolyline;
  const int points = rec.Ints[1];
  bool sequence_open = false;
  int i = 1;
  for (; i <= points && !array.AtEnd(); ++i) {
    ReadPolygonPoint(array, rec, 1);
    if (i == 1) {
      CopyPoint(rec, 3, 1);
      if (polylines) {
        WritePolylineStart(target, rec, !open_outline);
        WriteVertex(target, rec);
        sequence_open = true;
      }
    } else if (polylines) {
      if (i < points) {
        WriteVertex(target, rec);
      } else {
        CopyPoint(rec, 2, 1);
        WriteLastVertex(target, rec);
        sequence_open = false;
      }
    } else {
      WriteLine(target, rec, 3);
    }
    CopyPoint(rec, 2, 1);
  }
  if (sequence_open) {
    // The array ended before the last point, or the polygon has a single point: every
    // point read is a vertex already, and the sequence still needs its end.
    WriteGroupString(target, group::kStart, "SEQEND");
    WriteGroupString(target, group::kLayer, rec.Layer);
  }
  // The closing line, from the last point back to the first - when there was a point.
  if (!polylines && !open_outline && i > 1) {
    CopyPoint(rec, 2, 3);
    WriteLine(target, rec, 3);
  }
}

}  // namespace

void ReadPolygonPoint(ArrayReader& array, EntityRecord& rec, int slot) {
  array.Read(rec.X[slot]);
  array.Read(rec.Y[slot]);
  if (rec.Command == stmt::kVpolygon) {
    rec.Z[slot] = rec.W[1];
    TransformByView(rec.X[slot], rec.Y[slot], rec.Z[slot], rec.View);
  } else {
    array.Read(rec.Z[slot]);
  }
}

void ConvertPolygon(GroupSink& target, EntityRecord rec, int mode) {
  ArrayReader array;
  if (!array.Open(rec.ArrayName, rec.Command)) return;
  if (mode == 0) {
    for (int i = 1; i <= rec.Ints[1] && !array.AtEnd(); ++i) {
      ReadPolygonPoint(array, rec, 1);
      UpdateExtents(rec.X[1], rec.Y[1]);
    }
  } else if (rec.Ints[1] < 5 && rec.Command != stmt::kPolyline &&
             (Current().options.DxfVersion == 'A' || rec.Ints[2] == kFaceArgument)) {
    WriteFace(target, rec, array);
  } else {
    WriteOutline(target, rec, array);
  }
  array.CloseAndErase();
}

}  // namespace tvrl_to_dxf
