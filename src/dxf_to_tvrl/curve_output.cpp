// Output of curve parts, object axes and the group reading of curve entities.
#include "dxf_to_tvrl/curve_output.h"

#include <cmath>
#include <limits>

#include "dxf_to_tvrl/dxf_groups.h"
#include "dxf_to_tvrl/ellipse_segments.h"
#include "dxf_to_tvrl/error_reports.h"
#include "dxf_to_tvrl/hatch_boundaries.h"
#include "dxf_to_tvrl/spline_curves.h"
#include "shell/error_window.h"

namespace dxf_to_tvrl {

namespace {

void PutPoint(DxfEntity& e, std::size_t k, const CurvePoint& p) {
  e.X[k] = p.x;
  e.Y[k] = p.y;
  e.Z[k] = p.z;
}

}  // namespace

bool Finite(double value) { return std::isfinite(value); }

void PointList::Add(const CurvePoint& point) {
  // The bound is tested before storing, so a list of most_ 3 that gets exactly three points is not
  // full; the fourth Add is dropped and sets full_, which then stays set.
  if (points_.size() >= most_) {
    full_ = true;
    return;
  }
  points_.push_back(point);
}

void PolylineOutput::Add(const CurvePoint& point) {
  DxfEntity& e = entity_;
  // The first point only opens the polyline here and then falls through, so it also goes out as
  // the first vertex.
  if (!begun_) {
    begun_ = true;
    e.Kind = EntityKind::kPolyline;
    e.Flags = 0;
    e.Elevation = 0;
    e.VertexCount = 0;
    steps_.polyline.begin(e);
  } else if (point.x == last_.x && point.y == last_.y && point.z == last_.z) {
    return;  // a segment of no length draws nothing
  }
  last_ = point;
  // The same entity carries the header, the vertices and the end, so its kind has to be set again
  // for each.
  e.Kind = EntityKind::kVertex;
  e.Flags = 0;
  PutPoint(e, 1, point);
  e.ScaleY = 0;
  steps_.polyline.vertex(e);
}

void PolylineOutput::End() {
  // A curve that gave no point never opened a polyline, so none is closed. Clearing begun_ lets a
  // later Add start a new one.
  if (!begun_) return;
  begun_ = false;
  entity_.Kind = EntityKind::kSeqend;
  steps_.polyline.end(entity_);
}

void PutCurveFace(DxfEntity& e, const CurvePoint (&corners)[4], const CurveSteps& steps) {
  e.Kind = EntityKind::kSolid;
  for (std::size_t k = 0; k < 4; ++k) PutPoint(e, k + 1, corners[k]);
  steps.face(e);
}

void PutCurveLine(DxfEntity& e, const CurvePoint& from, const CurvePoint& to, const CurveSteps& steps) {
  e.Kind = EntityKind::kLine;
  PutPoint(e, 1, from);
  PutPoint(e, 2, to);
  steps.line(e);
}

CurveGroups::CurveGroups(DxfEntity& entity, EntityKind kind, UnreadableNumber unreadable)
    : entity_(entity), unreadable_(unreadable) {
  entity_.Kind = kind;
  ClearDxfEntity(entity_);
  // Code() is valid from here on. Each reading call takes the current group's value and then the
  // next code, so a caller must make exactly one such call per group.
  ReadGroupCode(code_);
}

double CurveGroups::Real() {
  const auto reported = shell::Run().errors.ErrorCount;
  double value = ReadReal();
  // ReadReal's return value does not show a failure, so a grown error count does. The NaN then
  // fails Finite, where a 0 would pass as a real coordinate.
  if (unreadable_ == UnreadableNumber::kNotANumber && shell::Run().errors.ErrorCount != reported) {
    value = std::numeric_limits<double>::quiet_NaN();
  }
  ReadGroupCode(code_);
  return value;
}

int CurveGroups::Integer() {
  const int value = ReadInteger();
  ReadGroupCode(code_);
  return value;
}

void CurveGroups::Whole(std::string& value) {
  ReadWholeValueInto(value);
  ReadGroupCode(code_);
}

void CurveGroups::Other() {
  switch (code_) {
    case group::kLayer:
      ReadNameInto(entity_.Layer);
      break;
    case group::kLineTypeName:
      ReadNameInto(entity_.LineTypeName);
      break;
    case group::kColour:
      entity_.Colour = ReadInteger();
      break;
    default:
      // Handles, owners, subclass markers, thickness and extended data draw nothing.
      SkipValue();
      break;
  }
  ReadGroupCode(code_);
}

// Unlike Other, this leaves the entity unchanged even when the group is a layer, line type or
// colour.
void CurveGroups::Skip() {
  SkipValue();
  ReadGroupCode(code_);
}

bool IsCurveEntity(std::string_view name) { return name == "ELLIPSE" || name == "SPLINE" || name == "HATCH"; }

void ReadCurveEntity(std::string_view name, DxfEntity& entity, const CurveSteps& steps) {
  if (name == "ELLIPSE") {
    ReadEllipse(entity, steps);
  } else if (name == "SPLINE") {
    ReadSpline(entity, steps);
  } else {
    ReadHatch(entity, steps);
  }
}

void ReportNotDrawn(std::string_view kind, std::string_view reason) {
  Report(shell::msg::kCurveNotDrawn, kind, reason);
}

void ReportDrawnInPart(std::string_view kind, std::string_view reason) {
  Report(shell::msg::kCurveDrawnInPart, kind, reason);
}

}  // namespace dxf_to_tvrl
