// The statements that take their points from an array: ARRAY itself, POLYGON, POLYLINE,
// VPOLYGON, XHATCH and SPLINE - their fields, the hatch lines, and how each pass and run
// handles them.
#pragma once

#include "platform/text_reader.h"
#include "tvrl_to_dxf/entity_record.h"
#include "tvrl_to_dxf/group_writers.h"

namespace tvrl_to_dxf {

// Fields of POLYGON, VPOLYGON and POLYLINE (by rec.Command), resolved attributes; skips
// the rest of the line.
void ReadPolygonArguments(platform::TextReader& source, EntityRecord& rec);

// Fields of SPLINE (asking for the spline segments at the first spline of the
// translation); a bad type code reports error 8 and becomes "C3". Skips the rest of the
// line.
void ReadSplineArguments(platform::TextReader& source, EntityRecord& rec);

// XHATCH: reads its fields, then draws its segments (four reals each, view coordinates)
// as lines - extents in mode 0, LINE entities in a second-pass run that writes graphics -
// when its view is translated, and erases the array file.
void ConvertXhatch(platform::TextReader& source, GroupSink& target, EntityRecord& rec, int mode);

// True for ARRAY, POLYGON, POLYLINE, VPOLYGON, XHATCH and SPLINE.
bool IsArrayStatement(int code);
// One of them as the first pass handles it (rec.Command set, the command word read).
void TranslateArrayStatementFirstPass(platform::TextReader& source, EntityRecord& rec);
// One of them as a run of the second pass (mode 1, 2 or 3) handles it.
void TranslateArrayStatement(platform::TextReader& source, GroupSink& target, EntityRecord& rec, int mode);

}  // namespace tvrl_to_dxf
