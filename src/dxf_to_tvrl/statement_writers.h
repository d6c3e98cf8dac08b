// TVRL statements written from an entity record: LINE, POINT, CIRCLE, ARC and TEXT, their
// common attribute fields (colour, level, line type, group), and the GROUP statement.
#pragma once

#include <string_view>

#include "dxf_to_tvrl/dxf_entity.h"

namespace dxf_to_tvrl {

// The TVRL colour of a DXF colour; one outside 1 to 16 (after its sign is dropped) takes
// the colour of layer "0".
int TvrlColour(int dxf_colour);
void WriteColour(int colour);
// Separator and level; level 0 is written as the index of layer "0" when it is a layer.
void WriteLevel(int level);
// The line-type field (t > 0: t; 0: layer "0"'s; -1 and -2: none; -3 or less: t + 10,
// the text font), the group tail, and the line end.
void WriteLineTypeAndGroup(int line_type, int group);

// One statement each. The record is not changed; group 0 means not in a group.
void WriteTvrlLine(const DxfEntity& entity, int group);
void WriteTvrlPoint(const DxfEntity& entity, int group);
// CIRCLE for Kind CIRCLE, ARC for any other kind.
void WriteTvrlCircleOrArc(const DxfEntity& entity, int group);
void WriteTvrlText(const DxfEntity& entity, int group);

// GROUP "name", number, last — the line that opens a group.
void WriteGroupStatement(std::string_view name, int number, int last);

}  // namespace dxf_to_tvrl
