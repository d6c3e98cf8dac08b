// Drawing extents and the HEADER variables, the TABLES section (line types, layers, the
// empty style and view tables) built in "TABLE.TMP" during the first pass, and the map of
// TVRL colours to DXF colours.
#pragma once

#include "tvrl_to_dxf/entity_record.h"
#include "tvrl_to_dxf/group_writers.h"

namespace tvrl_to_dxf {

inline constexpr char kTableFileName[] = "TABLE.TMP";

// Widens the extents to include the point.
void UpdateExtents(double x, double y);
// Adds a margin of 5 % of the width and of the height on every side, and writes $EXTMIN
// and $EXTMAX.
void WriteHeaderExtents(GroupSink& target);
// The dimension variables of the HEADER ($DIMTXT, $DIMASZ, $DIMEXO, $DIMEXE, $DIMGAP)
// from the text height of the first dimension block; nothing without one.
void WriteHeaderDimensionVariables(GroupSink& target);

// Creates "TABLE.TMP" on the default drive (or the name chosen in its place when a file
// of that name is there already) and sets TableFileStatus; when it is 0, writes
// the TABLES head up to layer "0". The file stays open for the LAYER entries.
void OpenTableFile();
// Ends the LAYER table, writes the STYLE and VIEW tables, ends the section, opens the
// BLOCKS section and closes "TABLE.TMP".
void CloseTableFile();

// The LINE TYPE table with its four fixed entries.
void WriteLineTypeTable(GroupSink& sink);
// The LAYER entry of a record's level, with the record's line type and (mapped) colour.
void WriteLayerEntry(GroupSink& sink, const EntityRecord& rec);

// TVRL colour 1 to 15 to its DXF colour number; any other value is left as it is.
void MapColour(int& colour);

}  // namespace tvrl_to_dxf
