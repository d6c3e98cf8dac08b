// POLYGON, POLYLINE and VPOLYGON drawn from their array files: a small polygon as one
// 3DFACE or SOLID, any other as a closed (POLYLINE: open) polyline or a chain of lines.
#pragma once

#include "tvrl_to_dxf/array_files.h"
#include "tvrl_to_dxf/entity_record.h"
#include "tvrl_to_dxf/group_writers.h"

namespace tvrl_to_dxf {

// rec as ReadPolygonArguments filled it (Ints[1] points, Ints[2] the face argument,
// ArrayName; VPOLYGON also W[1] depth and View). Mode 0 (first pass) widens the extents;
// a second-pass run mode writes the entities to target. Either way the array file is
// read once and erased; a missing file reports error 2 and draws nothing.
void ConvertPolygon(GroupSink& target, EntityRecord rec, int mode);

// Reads point `slot` of rec from the array: x, y, z in world coordinates (POLYGON,
// POLYLINE), or x, y in the view at depth W[1], mapped through the view (VPOLYGON).
void ReadPolygonPoint(ArrayReader& array, EntityRecord& rec, int slot);

}  // namespace tvrl_to_dxf
