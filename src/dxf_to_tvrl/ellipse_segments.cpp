// Ellipse segments.
#include "dxf_to_tvrl/ellipse_segments.h"

#include <algorithm>
#include <cmath>

#include "dxf_to_tvrl/layer_table.h"

namespace dxf_to_tvrl {

namespace {

constexpr double kFullTurn = 6.283185307179586;
constexpr double kMostStep = 9.0 * kFullTurn / 360.0;
// The chord may stray by this part of the shorter axis.
constexpr double kStrayOfMinorAxis = 0.01;
// A thin ellipse needs no more: its chords then lie far closer than any drawing shows.
constexpr int kMostSegments = 4096;

}  // namespace

int EllipseSegments(double span, double ratio) {
  // A chord of parameter step d strays at most major * (1 - cos(d / 2)) from the curve.
  const double shorter = std::min(std::fabs(ratio), 1.0);
  const double step = std::min(kMostStep, 2.0 * std::acos(1.0 - kStrayOfMinorAxis * shorter));
  const double segments = std::ceil(span / step - 1e-9);
  if (!(segments >= 1)) return 1;
  return segments > kMostSegments ? kMostSegments : static_cast<int>(segments);
}

double CounterClockwiseSpan(double start, double end) {
  double span = std::fmod(end - start, kFullTurn);
  if (span < 0) span += kFullTurn;
  // Ends a rounding apart are a whole turn, as a whole ellipse writes 0 and 2 pi.
  if (span < 1e-9 || kFullTurn - span < 1e-9) span = kFullTurn;
  return span;
}

void EllipsePoints(const EllipseArc& a, double ratio, PointSink& sink) {
  const int segments = EllipseSegments(a.span, ratio);
  for (int i = 0; i <= segments; ++i) {
    const double t = a.start + a.span * i / segments;
    const double c = std::cos(t);
    const double s = std::sin(t);
    sink.Add({a.centre.x + c * a.major.x + s * a.minor.x, a.centre.y + c * a.major.y + s * a.minor.y,
              a.centre.z + c * a.major.z + s * a.minor.z});
  }
}

void ReadEllipseValues(GroupSource& groups, EllipseValues& v) {
  while (!groups.AtEnd()) {
    const int code = groups.Code();
    if (code >= 10 && code <= 31 && code % 10 <= 1) {
      (code % 10 == 0 ? v.centre : v.major)[code / 10 - 1] = groups.Real();
    } else if (code >= 210 && code <= 230 && code % 10 == 0) {
      v.extrusion[(code - 210) / 10] = groups.Real();
    } else if (code == 40) {
      v.ratio = groups.Real();
    } else if (code == 41) {
      v.start = groups.Real();
    } else if (code == 42) {
      v.end = groups.Real();
    } else {
      groups.Other();
    }
  }
}

const char* EllipseArcOf(const EllipseValues& v, EllipseArc& arc) {
  for (const double* point : {v.centre, v.major, v.extrusion}) {
    for (int k = 0; k < 3; ++k) {
      if (!Finite(point[k])) return "value not a number";
    }
  }
  if (!Finite(v.ratio) || !Finite(v.start) || !Finite(v.end)) return "value not a number";
  if (!(v.ratio > 0)) return "ratio of its axes not above 0";
  const double(&m)[3] = v.major;
  const double(&n)[3] = v.extrusion;
  const double major = std::sqrt(m[0] * m[0] + m[1] * m[1] + m[2] * m[2]);
  if (!(major > 0)) return "major axis of no length";
  // The minor axis: the major one turned a quarter about the extrusion, times the ratio.
  double minor[3] = {n[1] * m[2] - n[2] * m[1], n[2] * m[0] - n[0] * m[2], n[0] * m[1] - n[1] * m[0]};
  const double across = std::sqrt(minor[0] * minor[0] + minor[1] * minor[1] + minor[2] * minor[2]);
  if (!(across > 0) || !Finite(across)) return "major axis along its extrusion";
  for (double& c : minor) c *= major * v.ratio / across;
  arc.centre = {v.centre[0], v.centre[1], v.centre[2]};
  arc.major = {m[0], m[1], m[2]};
  arc.minor = {minor[0], minor[1], minor[2]};
  arc.start = v.start;
  arc.span = CounterClockwiseSpan(v.start, v.end);
  return nullptr;
}

void ReadEllipse(DxfEntity& e, const CurveSteps& steps) {
  CurveGroups groups(e);
  EllipseValues ellipse;
  ReadEllipseValues(groups, ellipse);
  ResolveEntityLayer(e);
  EllipseArc arc;
  if (const char* reason = EllipseArcOf(ellipse, arc)) return ReportNotDrawn("ELLIPSE", reason);
  PolylineOutput output(e, steps);
  EllipsePoints(arc, ellipse.ratio, output);
  output.End();
}

}  // namespace dxf_to_tvrl
