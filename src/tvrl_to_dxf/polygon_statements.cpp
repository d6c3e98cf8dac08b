// POLYGON, POLYLINE, VPOLYGON, XHATCH and SPLINE statements, and ARRAY in the passes.
#include "tvrl_to_dxf/polygon_statements.h"

#include <array>

#include "shell/error_window.h"
#include "tvrl_to_dxf/array_files.h"
#include "tvrl_to_dxf/drawing_statements.h"
#include "tvrl_to_dxf/dxf_tables.h"
#include "tvrl_to_dxf/entity_writers.h"
#include "tvrl_to_dxf/error_reports.h"
#include "tvrl_to_dxf/fields.h"
#include "tvrl_to_dxf/polygons.h"
#include "tvrl_to_dxf/settings_and_views.h"
#include "tvrl_to_dxf/splines.h"
#include "tvrl_to_dxf/statement_codes.h"
#include "tvrl_to_dxf/translation_state.h"

namespace tvrl_to_dxf {

namespace {

// Reads the statements that draw from array files and passes the filled record on to be drawn.
// Each statement's fields are read in their fixed order, its attributes are resolved and the rest
// of its line is skipped before the array file is opened. Hatch lines are drawn here; polygons and
// splines go to ConvertPolygon and ConvertSpline. Mode 0 only widens the drawing's extents, while
// the run modes of the second pass write entities to the target.
constexpr std::size_t kSplineTypeLength = 4;
constexpr unsigned char kEnd = platform::kEndOfFileMark;

char Upper(unsigned char c) { return static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c); }

// The type code up to its comma. The code is read across line ends (it has no line-end
// test), but not past the end of the source: there it is incomplete, and so incorrect.
bool ReadSplineType(platform::TextReader& source, std::string& type, int& n) {
  unsigned char c = source.Get();
  while (c == ' ') c = source.Get();
  type.clear();
  n = 0;
  while (c != kEnd) {
    if (type.size() < kSplineTypeLength) type += Upper(c);
    // n counts each character, but the string keeps only four, so an overlong code can be told
    // from a valid one: "C3ABCD," leaves "C3AB" with n = 6, which ReadSplineArguments rejects.
    ++n;
    c = source.Get();
    if (c == ',') return true;
  }
  return false;
}

void DrawXhatch(GroupSink& target, EntityRecord& rec, ArrayReader& array, int mode) {
  std::array<double, 4> segment{};
  // The count in the statement and the end of the array both limit the loop, so a count larger
  // than the data draws only the segments that are there.
  for (int i = 0; i < rec.Ints[1] && !array.AtEnd(); ++i) {
    if (!array.Read(segment)) {
      // The values end inside a group of four: that segment has no second end point; it
      // is dropped and the array reported.
      Report(shell::msg::kArrayDataError, " ");
      return;
    }
    rec.X[1] = segment[0];
    rec.Y[1] = segment[1];
    rec.X[2] = segment[2];
    rec.Y[2] = segment[3];
    rec.Z[1] = 0.0;
    rec.Z[2] = 0.0;
    // The hatch lies at depth 0 in its view. The mapping may give it another z, so both ends are
    // mapped before they are used, for the extents as well as for the lines.
    TransformByView(rec.X[1], rec.Y[1], rec.Z[1], rec.View);
    TransformByView(rec.X[2], rec.Y[2], rec.Z[2], rec.View);
    if (mode == 0) {
      UpdateExtents(rec.X[1], rec.Y[1]);
      UpdateExtents(rec.X[2], rec.Y[2]);
    } else {
      WriteLine(target, rec, 3);
    }
  }
}

}  // namespace

void ReadPolygonArguments(platform::TextReader& source, EntityRecord& rec) {
  if (rec.Command == stmt::kPolyline) {
    // POLYLINE has its point count before the array name, the polygons after two other integers.
    // Both store it in Ints[1], where ConvertPolygon looks for it.
    rec.Ints[1] = ReadInteger(source);
    ReadArrayReference(source, rec.ArrayName, rec.Command);
    rec.W[1] = ReadReal(source);
    rec.Ints[2] = ReadInteger(source);
    rec.Ints[3] = ReadInteger(source);
    rec.Ints[4] = ReadInteger(source);
    ReadAttributeFields(source, rec);
    rec.LineWidth = ReadInteger(source);
  } else {
    rec.Ints[2] = ReadInteger(source);
    rec.Ints[3] = ReadInteger(source);
    rec.Ints[1] = ReadInteger(source);
    ReadArrayReference(source, rec.ArrayName, rec.Command);
    if (rec.Command == stmt::kVpolygon) {
      rec.W[1] = ReadReal(source);
      rec.View = ReadInteger(source);
    }
    ReadAttributeFields(source, rec);
  }
  // Resolving must wait until the last field is read, because it replaces a view, width or other
  // attribute that was left out or is out of range.
  ResolveAttributes(rec);
  source.SkipLine();
}

void ReadSplineArguments(platform::TextReader& source, EntityRecord& rec) {
  // 0 means that the question has not been asked yet. An answer outside 1 to 5 is stored as 1,
  // never as 0, so the question comes once per translation.
  if (Current().options.SplineSegments == 0) {
    const int segments = Current().answers.SplineSegments();
    Current().options.SplineSegments = segments >= 1 && segments <= 5 ? segments : 1;
  }
  int n = 0;
  const bool complete = ReadSplineType(source, rec.SplineType, n);
  const std::string& t = rec.SplineType;
  // The size test precedes the index tests, so a one-letter code fails without a look at t[1].
  // Characters after the second are not checked: "P3D" passes, "C4" does not.
  const bool valid = complete && n <= static_cast<int>(kSplineTypeLength) && t != "," && t.size() >= 2 &&
                     (t[0] == 'P' || t[0] == 'C') && (t[1] == '2' || t[1] == '3');
  if (!valid) {
    Report(shell::msg::kSplineTypecode, " ");
    rec.SplineType = "C3";
  }
  rec.Flag = rec.SplineType[0] != 'C';
  ReadArrayReference(source, rec.ArrayName, stmt::kSpline);
  rec.Count = ReadInteger(source);
  // Only the 2D types have depth and view fields. Reading them for a 3D type would take two fields
  // that belong to the attributes.
  if (rec.SplineType[1] == '2') {
    rec.W[1] = ReadReal(source);
    rec.View = ReadInteger(source);
  }
  ReadAttributeFields(source, rec);
  rec.LineWidth = ReadInteger(source);
  ResolveAttributes(rec);
  source.SkipLine();
}

void ConvertXhatch(platform::TextReader& source, GroupSink& target, EntityRecord& rec, int mode) {
  rec.Ints[1] = ReadInteger(source);
  ReadArrayReference(source, rec.ArrayName, stmt::kXhatch);
  rec.View = ReadInteger(source);
  ReadAttributeFields(source, rec);
  ResolveAttributes(rec);
  source.SkipLine();

  ArrayReader array;
  if (!array.Open(rec.ArrayName, stmt::kXhatch)) return;
  // The view is already resolved here, so a view left out is judged as the current view. A hatch
  // that is not drawn still has its array file closed and erased below.
  if (ShouldTranslate(rec.View, Current().options.TranslateViewDependentDrawing) && mode != kTextOnly) {
    DrawXhatch(target, rec, array, mode);
  }
  array.CloseAndErase();
}

bool IsArrayStatement(int code) {
  switch (code) {
    case stmt::kArray: case stmt::kPolygon: case stmt::kPolyline: case stmt::kVpolygon:
    case stmt::kXhatch: case stmt::kSpline:
      return true;
    default:
      return false;
  }
}

void TranslateArrayStatementFirstPass(platform::TextReader& source, EntityRecord& rec) {
  // The converters need a target, but in mode 0 they write no groups to it.
  DiscardingSink nothing;
  switch (rec.Command) {
    case stmt::kArray:
      DefineArray(source);
      break;
    case stmt::kXhatch:
      ConvertXhatch(source, nothing, rec, 0);
      break;
    case stmt::kSpline:
      ReadSplineArguments(source, rec);
      ConvertSpline(nothing, rec, 0);
      break;
    // POLYGON, POLYLINE and VPOLYGON share this branch. Any other code would be read as a polygon
    // too, so callers must test with IsArrayStatement first.
    default:
      ReadPolygonArguments(source, rec);
      ConvertPolygon(nothing, rec, 0);
      break;
  }
}

void TranslateArrayStatement(platform::TextReader& source, GroupSink& target, EntityRecord& rec, int mode) {
  switch (rec.Command) {
    case stmt::kArray:
      DefineArray(source);
      break;
    case stmt::kXhatch:
      ConvertXhatch(source, target, rec, mode);
      break;
    case stmt::kSpline:
      ReadSplineArguments(source, rec);
      // The fields are read even in a text-only run, since that is what moves the source on to the
      // next statement.
      if (mode != kTextOnly) ConvertSpline(target, rec, mode);
      break;
    default:
      ReadPolygonArguments(source, rec);
      if (mode != kTextOnly) ConvertPolygon(target, rec, mode);
      break;
  }
}

}  // namespace tvrl_to_dxf
