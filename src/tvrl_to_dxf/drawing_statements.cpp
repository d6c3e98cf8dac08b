// LINE, POINT, CIRCLE, ARC, TEXT, view line and view point.
#include "tvrl_to_dxf/drawing_statements.h"

#include <cmath>

#include "shell/geometry.h"
#include "tvrl_to_dxf/arc_segments.h"
#include "tvrl_to_dxf/dxf_tables.h"
#include "tvrl_to_dxf/entity_writers.h"
#include "tvrl_to_dxf/fields.h"
#include "tvrl_to_dxf/settings_and_views.h"
#include "tvrl_to_dxf/statement_codes.h"
#include "tvrl_to_dxf/translation_state.h"

namespace tvrl_to_dxf {

namespace {

// Carries each statement through reading, a first pass that widens the shared extents, and a
// second pass that writes entities to a group sink. Reading tries one quick scan of the whole
// field list, then falls back to a call per field. Both passes transform view lines and view
// points in place, so running both on one record would move them twice. What X, Y, Z and W hold
// depends on the command: TEXT keeps its height in Z[1] and its elevation in Z[2].
constexpr double kCharacterWidth = 0.65;  // estimated character width, in text heights

// A real field, or the default when it is empty or invalid.
double RealOr(platform::TextReader& source, double fallback) {
  double value = 0.0;
  int status = 0;
  ReadRealField(source, value, status);
  return status == kRealValid ? value : fallback;
}

bool TextTranslated(const EntityRecord& rec) {
  return ShouldTranslate(rec.View, Current().options.TranslateViewDependentText);
}

void TransformViewLine(EntityRecord& rec) {
  TransformByView(rec.X[1], rec.Y[1], rec.Z[1], rec.View);
  if (rec.Command == stmt::kViewLine) TransformByView(rec.X[2], rec.Y[2], rec.Z[2], rec.View);
}

}  // namespace

bool IsDrawingStatement(int code) {
  switch (code) {
    case stmt::kLine: case stmt::kPoint: case stmt::kCircle: case stmt::kArc:
    case stmt::kText: case stmt::kViewLine: case stmt::kViewPoint:
      return true;
    default:
      return false;
  }
}

namespace {

// The fields of a statement other than TEXT, in their order, when they are plain numbers
// in the reader's buffer (nearly always): read in one go.
bool ReadPlainEntityArguments(platform::TextReader& source, EntityRecord& rec) {
  const int c = rec.Command;
  // The pointers follow the order of the reads in ReadEntityArguments, so the two lists must
  // change together. Circles and arcs fill all eight integer slots.
  double* reals[6];
  std::size_t real_count = 0;
  reals[real_count++] = &rec.X[1];
  reals[real_count++] = &rec.Y[1];
  reals[real_count++] = &rec.Z[1];
  if (c != stmt::kPoint && c != stmt::kViewPoint) {
    reals[real_count++] = &rec.X[2];
    if (c != stmt::kCircle) {
      reals[real_count++] = &rec.Y[2];
      reals[real_count++] = &rec.Z[2];
    }
  }
  int* integers[8];
  std::size_t integer_count = 0;
  // Codes up to kPoint have no view field; View then keeps the value it had.
  if (c > stmt::kPoint) integers[integer_count++] = &rec.View;
  integers[integer_count++] = &rec.Colour;
  integers[integer_count++] = &rec.Level;
  if (c != stmt::kPoint && c != stmt::kViewPoint) integers[integer_count++] = &rec.LineType;
  integers[integer_count++] = &rec.Spare1;
  integers[integer_count++] = &rec.Spare2;
  integers[integer_count++] = &rec.Pen;
  if (c == stmt::kLine || c == stmt::kCircle || c == stmt::kArc) integers[integer_count++] = &rec.LineWidth;
  return ReadPlainFieldsAhead(source, std::span<double* const>(reals, real_count),
                              std::span<int* const>(integers, integer_count));
}

}  // namespace

void ReadEntityArguments(platform::TextReader& source, EntityRecord& rec) {
  const int c = rec.Command;
  // A failed quick read consumes nothing and leaves the record as it was, so the reads below start
  // from the same place. TEXT goes straight to them for its delimited string and its default
  // values.
  if (c != stmt::kText && ReadPlainEntityArguments(source, rec)) {
    source.SkipLine();
    ResolveAttributes(rec);
    return;
  }
  const CurrentSettings& s = Current().settings;
  rec.X[1] = ReadReal(source);
  rec.Y[1] = ReadReal(source);
  if (c == stmt::kText) {
    ReadTextString(source, rec);
    rec.W[2] = RealOr(source, s.DefaultTextAngle);
    rec.Z[1] = RealOr(source, s.DefaultTextHeight);
    rec.W[1] = RealOr(source, s.DefaultTextAspect);
  } else {
    rec.Z[1] = ReadReal(source);
    if (c != stmt::kPoint && c != stmt::kViewPoint) {
      rec.X[2] = ReadReal(source);
      if (c != stmt::kCircle) {
        rec.Y[2] = ReadReal(source);
        rec.Z[2] = ReadReal(source);
      }
    }
  }
  if (c > stmt::kPoint) rec.View = ReadInteger(source);
  rec.Colour = ReadInteger(source);
  rec.Level = ReadInteger(source);
  if (c != stmt::kPoint && c != stmt::kViewPoint) rec.LineType = ReadInteger(source);
  rec.Spare1 = ReadInteger(source);
  rec.Spare2 = ReadInteger(source);
  rec.Pen = ReadInteger(source);
  if (c == stmt::kLine || c == stmt::kCircle || c == stmt::kArc) rec.LineWidth = ReadInteger(source);
  // Fields missing at the end of the line were read as empty without crossing the line break, so
  // this ends the current statement and not the next.
  source.SkipLine();
  ResolveAttributes(rec);
}

// Works on a copy, so the caller's point is not moved. The insertion point counts even when Count
// is -1. Each line adds three more corners of a box turned by the text angle: 10 characters of
// height 2 at angle 0 are 10 * 2 * 0.65 = 13 wide, giving (x0 + 13, y0), (x0 + 13, y0 + 2) and
// (x0, y0 + 2).
void EstimateTextExtents(EntityRecord rec) {
  TransformByView(rec.X[1], rec.Y[1], rec.Z[2], rec.View);
  const double x0 = rec.X[1];
  const double y0 = rec.Y[1];
  UpdateExtents(x0, y0);
  const double h = rec.Z[1];
  for (int i = 0; i <= rec.Count && i < kTextLines; ++i) {
    const double w = static_cast<double>(rec.Text[static_cast<std::size_t>(i)].size()) * h * kCharacterWidth;
    double a = rec.W[2];
    double b = a + 90.0;
    if (b > 360.0) b -= 360.0;
    const double d = shell::Hypot(h, w);
    a *= shell::kRadiansPerDegree;
    b *= shell::kRadiansPerDegree;
    UpdateExtents(x0 + w * std::cos(a), y0 + w * std::sin(a));
    // The far corner lies along the diagonal d, atan(h / w) above the baseline; an empty line or a
    // zero height would divide by zero.
    if (w != 0.0) {
      const double t = std::atan(h / w);
      UpdateExtents(x0 + d * std::cos(a + t), y0 + d * std::sin(a + t));
    }
    UpdateExtents(x0 + h * std::cos(b), y0 + h * std::sin(b));
  }
}

void DrawFirstPass(EntityRecord& rec) {
  switch (rec.Command) {
    case stmt::kLine:
      UpdateExtents(rec.X[1], rec.Y[1]);
      UpdateExtents(rec.X[2], rec.Y[2]);
      break;
    case stmt::kPoint:
      UpdateExtents(rec.X[1], rec.Y[1]);
      break;
    case stmt::kCircle:
    case stmt::kArc: {
      // One converter serves both passes, told apart by its last argument, 1 here and 2 in
      // DrawSecondPass; here it gets a local sink.
      DiscardingSink nothing;
      ConvertCircleOrArc(nothing, rec, 1);
      break;
    }
    case stmt::kText:
      if (TextTranslated(rec)) EstimateTextExtents(rec);
      break;
    case stmt::kViewLine:
      TransformByView(rec.X[1], rec.Y[1], rec.Z[1], rec.View);
      UpdateExtents(rec.X[1], rec.Y[1]);
      TransformByView(rec.X[2], rec.Y[2], rec.Z[2], rec.View);
      UpdateExtents(rec.X[2], rec.Y[2]);
      break;
    case stmt::kViewPoint:
      TransformByView(rec.X[1], rec.Y[1], rec.Z[1], rec.View);
      UpdateExtents(rec.X[1], rec.Y[1]);
      break;
    default:
      break;
  }
}

void DrawSecondPass(GroupSink& target, EntityRecord& rec, int mode) {
  if (rec.Command == stmt::kText) {
    if (mode != kGraphicsOnly && TextTranslated(rec)) {
      // Z[1] is the text height and must not be transformed, so the elevation Z[2] goes in as z,
      // where WriteText reads it.
      TransformByView(rec.X[1], rec.Y[1], rec.Z[2], rec.View);
      WriteText(target, rec);
    }
    // Text leaves here in every mode, so the test below concerns graphics alone.
    return;
  }
  if (mode == kTextOnly) return;
  switch (rec.Command) {
    case stmt::kLine:
      WriteLine(target, rec, 3);
      break;
    case stmt::kPoint:
      WritePoint(target, rec);
      break;
    case stmt::kCircle:
    case stmt::kArc:
      ConvertCircleOrArc(target, rec, 2);
      break;
    case stmt::kViewLine:
      TransformViewLine(rec);
      WriteLine(target, rec, 3);
      break;
    case stmt::kViewPoint:
      TransformViewLine(rec);
      WritePoint(target, rec);
      break;
    default:
      break;
  }
}

}  // namespace tvrl_to_dxf
