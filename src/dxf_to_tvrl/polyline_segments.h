// One polyline segment with its bulge turned into a TVRL line or arc.
#pragma once

#include "dxf_to_tvrl/dxf_entity.h"

namespace dxf_to_tvrl {

// From the segment start in point 2, the segment end in point 1 and the bulge in W[4]:
// Kind becomes LINE (bulge 0) or ARC. For an arc, point 1 becomes the centre (also in
// W[1], W[2]), Size the radius, Angle1 to Angle2 the counter-clockwise span, and the end
// vertex's X and Y are saved in X[4] and Y[4] for the caller to put back. A bulge between
// two equal vertices, or one so close to a full turn that no radius results, gives a LINE.
void MakeSegment(DxfEntity& entity);

// Direction in degrees (0 to 360) from the arc centre in W[1], W[2] to point i, for an
// arc of the radius in Size.
double VertexAngle(const DxfEntity& entity, int i);

}  // namespace dxf_to_tvrl
