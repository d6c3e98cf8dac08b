// The entity writers: each turns an EntityRecord into the groups of one DXF entity kind,
// in a fixed order that DxfVersion and OutputDimensions adjust. They decide no geometry
// and never change the caller's record.
#pragma once

#include <string>

#include "tvrl_to_dxf/entity_record.h"
#include "tvrl_to_dxf/group_writers.h"

namespace tvrl_to_dxf {

// lineDims: 3 for a line that may carry 3D coordinates (a 3DLINE in DXF version A), 2 for
// a flat construction line (always a LINE).
void WriteLine(GroupSink& file, const EntityRecord& rec, int lineDims);
void WritePoint(GroupSink& file, const EntityRecord& rec);
// A CIRCLE for statement code 3, an ARC for every other code.
void WriteCircleOrArc(GroupSink& file, const EntityRecord& rec);
// One TEXT entity per text line, each further line one spacing below the last.
void WriteText(GroupSink& file, const EntityRecord& rec);
void WriteSolid(GroupSink& file, const EntityRecord& rec);
// A polyline: WritePolylineStart, WriteVertex for each point but the last (from point 1),
// then WriteLastVertex (from point 2) with the SEQEND. closed gives the head its flag 1.
// In the Release 12 form with 3D output the head also has flag 8 and each vertex its z
// and flag 32: a 3D polyline.
void WritePolylineStart(GroupSink& file, const EntityRecord& rec, bool closed = false);
void WriteVertex(GroupSink& file, const EntityRecord& rec);
void WriteLastVertex(GroupSink& file, const EntityRecord& rec);

// The three special bytes of the TVRL character set become DXF control codes: 248 the
// degree sign %%127, 241 plus/minus %%128, and 174 with the character after it the
// diameter symbol %%129. The text stays at most 79 characters.
void ConvertSpecialCharacters(std::string& text);
// The three control codes of ConvertSpecialCharacters by the names that current software
// knows: %%d degree, %%p plus/minus, %%c diameter (Release 9's fonts number them).
void NameControlCodes(std::string& text);

}  // namespace tvrl_to_dxf
