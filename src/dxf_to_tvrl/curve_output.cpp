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

void Cross(const double (&a)[3], const double (&b)[3], double (&out)[3]) {
  out[0] = a[1] * b[2] - a[2] * b[1];
  out[1] = a[2] * b[0] - a[0] * b[2];
  out[2] = a[0] * b[1] - a[1] * b[0];
}

bool Normalize(double (&v)[3]) {
  const double length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
  if (!(length > 0) || !std::isfinite(length)) return false;
  for (double& c : v) c /= length;
  return true;
}

}  // namespace

bool Finite(double value) { return std::isfinite(value); }

void PointList::Add(const CurvePoint& point) {
  if (points_.size() >= most_) {
    full_ = true;
    return;
  }
  points_.push_back(point);
}

void PolylineOutput::Add(const CurvePoint& point) {
  DxfEntity& e = entity_;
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
  e.Kind = EntityKind::kVertex;
  e.Flags = 0;
  PutPoint(e, 1, point);
  e.ScaleY = 0;
  steps_.polyline.vertex(e);
}

void PolylineOutput::End() {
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

bool ObjectAxes::Set(double nx, double ny, double nz) {
  double n[3] = {nx, ny, nz};
  if (!Normalize(n)) return false;
  world_ = n[0] == 0 && n[1] == 0 && n[2] > 0;
  // The rule's threshold: an extrusion this close to the world Z takes the world Y for
  // the second axis of the cross product, any other the world Z.
  constexpr double kNearZ = 1.0 / 64.0;
  const double world_y[3] = {0, 1, 0};
  const double world_z[3] = {0, 0, 1};
  if (std::fabs(n[0]) < kNearZ && std::fabs(n[1]) < kNearZ) {
    Cross(world_y, n, ax_);
  } else {
    Cross(world_z, n, ax_);
  }
  Normalize(ax_);
  Cross(n, ax_, ay_);
  Normalize(ay_);
  for (std::size_t k = 0; k < 3; ++k) az_[k] = n[k];
  return true;
}

CurvePoint ObjectAxes::ToWorld(double x, double y, double z) const {
  if (world_) return {x, y, z};
  return {x * ax_[0] + y * ay_[0] + z * az_[0], x * ax_[1] + y * ay_[1] + z * az_[1],
          x * ax_[2] + y * ay_[2] + z * az_[2]};
}

CurveGroups::CurveGroups(DxfEntity& entity) : entity_(entity) {
  entity_.Kind = EntityKind::kNotRecognised;
  ClearDxfEntity(entity_);
  ReadGroupCode(code_);
}

double CurveGroups::Real() {
  // A value that is not a number is reported by the reader and read as 0; a curve through
  // that 0 would draw something the drawing does not hold, so it counts as no number.
  const auto reported = shell::errors.ErrorCount;
  double value = ReadReal();
  if (shell::errors.ErrorCount != reported) value = std::numeric_limits<double>::quiet_NaN();
  ReadGroupCode(code_);
  return value;
}

int CurveGroups::Integer() {
  const int value = ReadInteger();
  ReadGroupCode(code_);
  return value;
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
