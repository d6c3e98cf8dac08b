// The simple drawing statements LINE, POINT, CIRCLE, ARC, TEXT, the view line and the view
// point: one argument reader for all, the first pass that grows the extents, and the
// second pass that writes the entities.
#pragma once

#include "platform/text_reader.h"
#include "tvrl_to_dxf/entity_record.h"
#include "tvrl_to_dxf/group_writers.h"

namespace tvrl_to_dxf {

// Run modes of the second pass.
inline constexpr int kAllStatements = 1;
inline constexpr int kTextOnly = 2;
inline constexpr int kGraphicsOnly = 3;

// True for the statement codes this module handles.
bool IsDrawingStatement(int code);

// Reads the fields of rec.Command's statement (the TEXT list for code 9 and for the text
// of the annotation statements), skips the rest of the line, resolves the attributes.
void ReadEntityArguments(platform::TextReader& source, EntityRecord& rec);

// Grows the extents by the estimated corners of each text line (first pass only).
void EstimateTextExtents(EntityRecord rec);

// What each pass does with a record that ReadEntityArguments filled.
void DrawFirstPass(EntityRecord& rec);
void DrawSecondPass(GroupSink& target, EntityRecord& rec, int mode);

}  // namespace tvrl_to_dxf
