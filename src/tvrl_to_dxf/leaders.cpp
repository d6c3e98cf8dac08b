// Leaders and arrows.
#include "tvrl_to_dxf/leaders.h"

#include <cmath>

#include "shell/geometry.h"
#include "tvrl_to_dxf/dxf_tables.h"
#include "tvrl_to_dxf/entity_writers.h"
#include "tvrl_to_dxf/settings_and_views.h"
#include "tvrl_to_dxf/translation_state.h"

namespace tvrl_to_dxf {

namespace {

// Maps points first..last of the record through its view, in order: an undefined view is
// reported for the first point and replaced by the current view for the rest.
void MapPoints(EntityRecord& rec, int first, int last) {
  for (int i = first; i <= last; ++i) TransformByView(rec.X[i], rec.Y[i], rec.Z[i], rec.View);
}

void WidenExtents(const EntityRecord& rec, int first, int last) {
  for (int i = first; i <= last; ++i) UpdateExtents(rec.X[i], rec.Y[i]);
}

// Points `barb1` and `barb2` := the barbs of the arrowhead at point `tip`, whose axis
// points back towards point `back`.
void PlaceBarbs(EntityRecord& rec, int back, int tip, int barb1, int barb2) {
  double a = 0.0;
  shell::LineAngle(rec.X[back], rec.Y[back], rec.X[tip], rec.Y[tip], a);
  const Barbs barbs = ArrowheadBarbs(rec.X[tip], rec.Y[tip], a, rec.W[2]);
  rec.X[barb1] = barbs.x1;
  rec.Y[barb1] = barbs.y1;
  rec.X[barb2] = barbs.x2;
  rec.Y[barb2] = barbs.y2;
}

}  // namespace

Barbs ArrowheadBarbs(double tip_x, double tip_y, double degrees, double length) {
  const double up = (degrees + kBarbAngle) * shell::kRadiansPerDegree;
  const double down = (degrees - kBarbAngle) * shell::kRadiansPerDegree;
  return {tip_x + length * std::cos(up), tip_y + length * std::sin(up),
          tip_x + length * std::cos(down), tip_y + length * std::sin(down)};
}

void ConvertLeader(GroupSink& out, EntityRecord rec, int mode) {
  PlaceBarbs(rec, 2, 3, 4, 5);
  MapPoints(rec, 1, 5);
  if (mode == 0) {
    WidenExtents(rec, 1, 5);
    return;
  }
  if (Current().options.UsePolylines) {
    WritePolylineStart(out, rec);
    WriteVertex(out, rec);
    CopyPoint(rec, 1, 2);
    WriteVertex(out, rec);
    CopyPoint(rec, 2, 3);
    WriteLastVertex(out, rec);
  } else {
    WriteLine(out, rec, 2);
    CopyPoint(rec, 1, 3);
    WriteLine(out, rec, 2);  // from the tip back to the knee
  }
  // Corners tip, barb, barb, barb: a triangle.
  CopyPoint(rec, 1, 3);
  CopyPoint(rec, 2, 4);
  CopyPoint(rec, 3, 5);
  CopyPoint(rec, 4, 5);
  WriteSolid(out, rec);
}

void ConvertArrow(GroupSink& out, EntityRecord rec, int mode) {
  PlaceBarbs(rec, 1, 2, 3, 4);
  MapPoints(rec, 1, 4);
  if (mode == 0) {
    WidenExtents(rec, 1, 4);
    return;
  }
  WriteLine(out, rec, 2);
  CopyPoint(rec, 1, 2);
  CopyPoint(rec, 2, 3);
  CopyPoint(rec, 3, 4);
  WriteSolid(out, rec);
}

}  // namespace tvrl_to_dxf
