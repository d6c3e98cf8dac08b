// The expansion of an INSERT: the statements of its block, read back from the block file
// and carried through every open insert (innermost first), nested down to 40 levels.
#pragma once

#include "dxf_to_tvrl/dxf_entity.h"

namespace dxf_to_tvrl {

// Writes the contents of the block of the innermost open insert (InsertStack level
// InsertDepth) with the group GroupCount.
void ExpandInsert();

class BlockFileReader;
// One record of a block file, its kind line just read, written as the insert of level
// `depth` (the innermost open one) writes its block: an entity carried through every open
// level, a nested insert expanded.
void WriteBlockRecord(BlockFileReader& reader, int kind, int depth);

// One level of the plane transformation: the block's base point (X3, Y3) moved to the
// insertion point (X1, Y1), scaled by ScaleX, ScaleY and rotated by Angle1.
void TransformPoint(double& x_out, double& y_out, double x, double y, const DxfEntity& insert);
// Z through one level: scaled by ScaleZ and raised by the insert's Elevation.
double TransformZ(double z, const DxfEntity& insert);
// The insert's layer gives the entity its level, and a colour or line type it lacks,
// unless that layer is "0".
void ApplyInsertLayer(DxfEntity& entity, const DxfEntity& insert);

// The geometry of a record carried through all open inserts, in place, with the Z and
// layer rules of each level.
void CarryPoints(DxfEntity& entity, int points);
void CarryCircleOrArc(DxfEntity& entity);
void CarryText(DxfEntity& entity);

// The transforming writers: a copy of the record carried through all open inserts, then
// written with the given group.
void TransformLine(DxfEntity entity, int group);
void TransformPointEntity(DxfEntity entity);
void TransformCircleOrArc(DxfEntity entity, EntityKind kind, int group);
void TransformText(DxfEntity entity, int group);

}  // namespace dxf_to_tvrl
