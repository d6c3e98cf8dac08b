// One polyline segment with its bulge turned into a TVRL line or arc; and the reading of
// the later entities whose vertices repeat their point groups (LWPOLYLINE, LEADER), which
// the classification by letters takes for a LINE.
#pragma once

#include <cstddef>
#include <string_view>

#include "dxf_to_tvrl/dxf_entity.h"
#include "dxf_to_tvrl/object_coordinates.h"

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

// Polyline and vertex flags that the segments depend on.
inline constexpr int kClosedPolyline = 1;
inline constexpr int kSplineFitPolyline = 4;
inline constexpr int kSplineFrameVertex = 16;

// The frame points of a spline-fit polyline are no vertices of its shape, whatever other
// bits the flags carry (closed 5, a 3D frame point 48).
inline bool IsSplineFrameVertex(int polyline_flags, int vertex_flags) {
  return (polyline_flags & kSplineFitPolyline) != 0 && (vertex_flags & kSplineFrameVertex) != 0;
}

inline void CopyPoint(DxfEntity& e, std::size_t to, std::size_t from) {
  e.X[to] = e.X[from];
  e.Y[to] = e.Y[from];
  e.Z[to] = e.Z[from];
}

// The steps of a polyline's vertices, the same whether the polyline is drawn or recorded
// in a block file: `raise` lifts points 1 and 2 to the polyline's height at its first
// vertex, which is kept as point 3 for the closing segment; each later vertex ends the
// segment from point 2 to point 1 that `segment` draws or records. A spline-fit
// polyline's frame points are passed over.
template <class Raise, class Segment>
void PolylineVertex(DxfEntity& e, Raise raise, Segment segment) {
  if (IsSplineFrameVertex(e.PolylineFlags, e.Flags)) return;
  CarryVertexToWorld(e);
  ++e.VertexCount;
  if (e.VertexCount == 1) {
    raise(e);
    CopyPoint(e, 3, 1);
  } else {
    segment(e);
  }
  CopyPoint(e, 2, 1);
  e.W[4] = e.ScaleY;
}

// The segment from the last vertex back to the first, for a closed polyline that has a
// vertex at all: the closed bit decides, whatever else the flags say (129 closed with the
// line type run along it, 9 a closed 3D polyline).
template <class Segment>
void ClosePolyline(DxfEntity& e, Segment segment) {
  if ((e.PolylineFlags & kClosedPolyline) == 0 || e.VertexCount == 0) return;
  CopyPoint(e, 2, 1);
  CopyPoint(e, 1, 3);
  e.W[4] = e.ScaleY;
  segment(e);
}

// What the ENTITIES section or a block file makes of a polyline, one step at a time: the
// same steps as for a POLYLINE, each VERTEX of it and its SEQEND.
struct PolylineSteps {
  void (*begin)(DxfEntity& entity);
  void (*vertex)(DxfEntity& entity);
  void (*end)(DxfEntity& entity);
};

// An entity of that name and kind is a light polyline (LWPOLYLINE) or a LEADER. Both are
// classified as LINE, but their groups 10, 20 repeat once for each vertex and they have
// no second point, so that read as a LINE they would draw a line from the last vertex to
// the origin.
bool IsLightPolyline(std::string_view name, EntityKind kind);
bool IsLeader(std::string_view name, EntityKind kind);

// Reads the groups of a light polyline, up to and including the next group code 0, and
// takes it through the steps as the POLYLINE it stands for: the entity with its layer,
// colour, line type, elevation and closed flag (bit 1 of group 70) to `begin`; each vertex
// in point 1 with its bulge (42, 0 when not given) in ScaleY to `vertex`; then `end`.
// The layer is resolved before the first step, at the first vertex.
void ReadLightPolyline(DxfEntity& entity, const PolylineSteps& steps);

// Reads the groups of a LEADER, up to and including the next group code 0, and hands each
// line between two consecutive vertices (10, 20, 30) to `line` as a LINE from point 1 to
// point 2, with the leader's layer, colour and line type resolved.
void ReadLeader(DxfEntity& entity, void (*line)(DxfEntity& entity));

}  // namespace dxf_to_tvrl
