// Ellipses and elliptic arcs (ELLIPSE, and the arc and ellipse edges of hatch boundaries)
// cut into straight segments.
#pragma once

#include "dxf_to_tvrl/curve_output.h"

namespace dxf_to_tvrl {

// The points centre + cos(t) major + sin(t) minor for t from `start` over `span`
// (radians, counter-clockwise, at most a full turn).
struct EllipseArc {
  CurvePoint centre;
  CurvePoint major;
  CurvePoint minor;
  double start = 0;
  double span = 0;
};

// Segments for that span of the parameter: at most 9 degrees each, and finer where the
// ratio of the axes is small, so that no chord strays from the curve by more than a
// hundredth of the shorter axis.
int EllipseSegments(double span, double ratio);

// The arc's points, both ends included.
void EllipsePoints(const EllipseArc& arc, double ratio, PointSink& sink);

// The span from start to end parameter (radians) counter-clockwise, in (0, 2 pi]; equal
// ends, as a whole ellipse gives them, span a full turn.
double CounterClockwiseSpan(double start, double end);

// Reads an ELLIPSE, up to and including the next group code 0, and draws it as a
// polyline; an ellipse of no size, ratio 0 or values that are not numbers is reported.
void ReadEllipse(DxfEntity& entity, const CurveSteps& steps);

}  // namespace dxf_to_tvrl
