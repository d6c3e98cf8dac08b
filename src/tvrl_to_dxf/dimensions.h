// Dimensions: the graphics of a GENDIM (lines, arcs and arrowheads from its array file)
// either as an anonymous dimension block with a DIMENSION entity that names it and
// carries its definition points, or as plain LINE, ARC/CIRCLE (or segments) and SOLID
// entities.
#pragma once

#include "tvrl_to_dxf/entity_record.h"
#include "tvrl_to_dxf/group_writers.h"

namespace tvrl_to_dxf {

// Dimension kinds of a GENDIM.
inline constexpr int kLinearDimension = 50;
inline constexpr int kRadiusDimension = 51;
inline constexpr int kDiameterDimension = 52;
inline constexpr int kAngularDimension = 53;

// rec as ConvertGendimStatement leaves it: Ints[1] the kind, Ints[2], Ints[3], Ints[4]
// the numbers of lines, arcs and arrowheads in the array file ArrayName, Flag the block
// form with Text[0] its name, W[2] the barb length, W[3] and W[4] the text's width and
// height, X[6], Y[6] the text's middle point, View the view of every coordinate.
// mode 0 (first pass): extents, and in block form the block's graphics and its end into
// out ("DIM_BLK.TMP"). mode 1 or 2 (a second-pass run that writes text): in block form
// the DIMENSION entity, else the graphics as entities, into out (the DXF target). The
// array file is erased after use.
void ConvertGendim(GroupSink& out, EntityRecord rec, int mode);

// DXF dimension type (group 70) of a dimension kind: 0 linear, 4 radius, 3 diameter,
// 2 angular.
int DimensionTypeCode(int kind);

}  // namespace tvrl_to_dxf
