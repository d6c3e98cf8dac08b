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
// insertion point (X1, Y1), scaled by ScaleX, ScaleY and rotated by the angle whose cosine
// and sine are given. The translation turns by Angle1 through its own rounded degree
// (TransformPoint); a picture, which carries no such rounding, may turn by the exact one.
inline void TransformTurnedPoint(double& x_out, double& y_out, double x, double y, const DxfEntity& insert, double cos,
                                 double sin) {
  const double dx = (x - insert.X[3]) * insert.ScaleX;
  const double dy = (y - insert.Y[3]) * insert.ScaleY;
  x_out = dx * cos - dy * sin + insert.X[1];
  y_out = dx * sin + dy * cos + insert.Y[1];
}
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
// One level of CarryText, the layer left alone: the text's point (1), height (Size), width
// factor (ScaleX) and rotation (Angle1) carried through the insert, its point turned by the
// cosine and sine given (as in TransformTurnedPoint). It needs no translation.
void CarryTextThrough(DxfEntity& entity, const DxfEntity& insert, double insert_cos, double insert_sin);

// The transforming writers: a copy of the record carried through all open inserts, then
// written with the given group.
void TransformLine(DxfEntity entity, int group);
void TransformPointEntity(DxfEntity entity);
void TransformCircleOrArc(DxfEntity entity, EntityKind kind, int group);
void TransformText(DxfEntity entity, int group);

}  // namespace dxf_to_tvrl
