// Circles and arcs: a DXF CIRCLE or ARC in view 1, or a chain of segments of at most 9
// degrees mapped through the view, written as a polyline or as single lines. In the first
// pass only the extents grow, by every segment point.
#pragma once

#include "tvrl_to_dxf/entity_record.h"
#include "tvrl_to_dxf/group_writers.h"

namespace tvrl_to_dxf {

inline constexpr double kMaxSegmentDegrees = 9.0;

// rec: centre X[1], Y[1], Z[1], radius X[2], and for an arc start Y[2] and end Z[2] in
// degrees. pass: 1 (extents) or 2 (entities into file). Returns the view that the points
// were mapped through at the end: an undefined view is reported at the first point and
// replaced by the current view, which a caller with more items keeps for them.
int ConvertCircleOrArc(GroupSink& file, const EntityRecord& rec, int pass);

// True when every point that the first pass would compute for the circle (or arc) of rec
// lies strictly inside the extents as they stand, so that none can widen them: its view
// is defined and the circle's box through the view, widened by far more than the
// rounding of any point, is inside. The first pass then leaves the points out, with the
// same extents as a result.
bool ArcWithinExtents(const EntityRecord& rec);

// The angles an arc is drawn between, counter-clockwise, and its segment count.
struct ArcSpan {
  double start = 0.0;
  double end = 0.0;
  int segments = 0;  // 0: nothing to draw
};
// Circles run from 0 to 360. Start and end a turn or less apart are taken as they are
// (end below start goes round once). An arc whose end equals its start has no extent and
// draws nothing, as DXF readers show such an ARC. Angles further apart than a turn are
// taken as the directions they point in, as DXF readers read an ARC entity: both are
// brought into one turn and the arc runs from start to end counter-clockwise, a whole
// turn when they point the same way. So the count is 1 to 40 and every point lies on the
// arc.
ArcSpan ComputeArcSpan(const EntityRecord& rec);

}  // namespace tvrl_to_dxf
