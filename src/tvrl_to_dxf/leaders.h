// Leader and arrow graphics: the leader of a note as a polyline or two lines, the line of
// an arrow, and their arrowheads as filled SOLID triangles. Every point is given in the
// record's view and mapped through it; the first pass only widens the extents.
#pragma once

#include "tvrl_to_dxf/entity_record.h"
#include "tvrl_to_dxf/group_writers.h"

namespace tvrl_to_dxf {

// Half the opening of an arrowhead, in degrees: the angle whose tangent is 1/6, so that
// an arrowhead is six times as long as half its width.
inline constexpr double kBarbAngle = 9.462322208;

// The two barb points of an arrowhead at (tip_x, tip_y) whose axis points from the tip in
// direction `degrees`, each `length` away from the tip at kBarbAngle either side.
struct Barbs {
  double x1 = 0.0, y1 = 0.0;  // at degrees + kBarbAngle
  double x2 = 0.0, y2 = 0.0;  // at degrees - kBarbAngle
};
Barbs ArrowheadBarbs(double tip_x, double tip_y, double degrees, double length);

// rec: points 1, 2, 3 the leader's vertices with the arrowhead at point 3, W[2] the barb
// length, View. mode 0: extents; otherwise the leader and its arrowhead into out.
void ConvertLeader(GroupSink& out, EntityRecord rec, int mode);
// rec: points 1 and 2 the line with the arrowhead at point 2, W[2] the barb length, View.
// mode 0: extents; otherwise a LINE (never a polyline) and the arrowhead into out.
void ConvertArrow(GroupSink& out, EntityRecord rec, int mode);

}  // namespace tvrl_to_dxf
