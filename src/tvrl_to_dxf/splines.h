// SPLINE drawn as straight pieces from its array file: node lists joined by straight
// spans, or parametric cubic spans, each span cut into SplineSegments pieces, written as
// one POLYLINE or as separate lines.
#pragma once

#include "tvrl_to_dxf/entity_record.h"
#include "tvrl_to_dxf/group_writers.h"

namespace tvrl_to_dxf {

// rec as ReadSplineArguments filled it (SplineType, Flag, ArrayName, Count; 2D types W[1]
// depth and View). Mode 0 (first pass) widens the extents; a second-pass run mode writes
// to target. The array file is read once and erased; a missing file reports error 2.
void ConvertSpline(GroupSink& target, EntityRecord rec, int mode);

}  // namespace tvrl_to_dxf
