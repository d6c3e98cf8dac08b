// DIMENSION entities rebuilt from their dimension blocks: one GENDAT array and one GENDIM
// statement for TVRL versions A and B, the block's lines, arcs and texts in dimension
// groups for versions C and D.
#pragma once

#include "dxf_to_tvrl/dxf_entity.h"

namespace dxf_to_tvrl {

// The dimension's block comes from its block file; group is 0 in the ENTITIES section and
// the insert's group inside an insert.
void WriteDimension(const DxfEntity& dimension, int group);

}  // namespace dxf_to_tvrl
