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

// The groups of an ELLIPSE: centre (10, 20, 30), end of the major axis from the centre
// (11, 21, 31), extrusion (210, 220, 230), ratio of the axes (40) and the parameters of
// its ends (41, 42, radians).
struct EllipseValues {
  double centre[3] = {0, 0, 0};
  double major[3] = {0, 0, 0};
  double extrusion[3] = {0, 0, 1};
  double ratio = 1;
  double start = 0;
  double end = 6.283185307179586;
};

// Reads the groups of an ELLIPSE, up to and including the next group code 0.
void ReadEllipseValues(GroupSource& groups, EllipseValues& ellipse);

// The arc that the ellipse draws, in world coordinates; nullptr, or the reason why it
// cannot be drawn (ratio 0, no size, values that are not numbers).
const char* EllipseArcOf(const EllipseValues& ellipse, EllipseArc& arc);

// Reads an ELLIPSE, up to and including the next group code 0, and draws it as a
// polyline; an ellipse that cannot be drawn is reported with the reason.
void ReadEllipse(DxfEntity& entity, const CurveSteps& steps);

}  // namespace dxf_to_tvrl
