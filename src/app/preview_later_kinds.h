// What drawings of later releases add to a preview: the kinds ELLIPSE, SPLINE, HATCH and
// MTEXT, and entities in planes of their own (an extrusion other than (0, 0, 1)). Both are
// worked out by the translation's own readers and geometry, so that a drawing previews as
// its translation draws it.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "app/preview_drawing.h"
#include "dxf_to_tvrl/dxf_groups.h"
#include "dxf_to_tvrl/insert_grid.h"

namespace app::preview {

// True for the kinds whose groups ReadLaterKind reads into parts, not into the entity's
// own fields.
bool IsLaterKind(std::string_view kind);

// The points that the parts of all the later kinds of a drawing hold at most: as many as
// a picture draws, so that a drawing of many large hatches takes no more memory than that.
inline constexpr std::size_t kMostPartPoints = 1'000'000;

// Reads the entity's groups, up to and including the code 0 that ends it, into its parts,
// and its layer and colour; a malformed entity, which the translation reports and leaves
// out, has no parts. A hatch's solid fill is faces, its pattern lines paths of two points.
// The points of the parts are taken from `budget`; once it is spent, parts are left out.
void ReadLaterKind(dxf_to_tvrl::GroupReader& groups, Entity& entity, std::size_t& budget);

// The points of an ARC, CIRCLE, TEXT, ATTRIB, SOLID, TRACE or 2D polyline (its
// vertices) carried from the entity's plane to world coordinates, angles and bulges with
// them; other kinds, and inserts, are left as they are.
void CarryToWorld(Entity& entity);
// A vertex of that polyline, carried by the polyline's plane.
void CarryVertexToWorld(const Entity& polyline, Vertex& vertex);

// Where one copy of an insert stands in the world: its insertion point, rotation
// (degrees) and scales, from the insert and its copy's offset in its own plane.
struct InsertPlacement {
  Point at;
  double rotation = 0;
  double scale_x = 1;
  double scale_y = 1;
};

// The placement of the copy at (dx, dy) from the insertion point in the insert's plane.
InsertPlacement PlaceInsertCopy(const Entity& insert, double dx, double dy);

// Hands the placement of each copy of the insert's grid (a MINSERT's rows and columns in
// a drawing of a later release, else its one copy) to `place`.
template <class Place>
void ForEachInsertCopy(const Entity& insert, bool later_release, Place place) {
  const dxf_to_tvrl::GridCounts counts = dxf_to_tvrl::CountGrid(insert.flags, insert.rows, later_release);
  dxf_to_tvrl::ForEachGridPlace(counts, insert.angle, insert.column_spacing, insert.row_spacing,
                                [&](double dx, double dy) { place(PlaceInsertCopy(insert, dx, dy)); });
}

}  // namespace app::preview
