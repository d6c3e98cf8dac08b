// The annotation statements GENDIM, leader note, arrow and extension line: their fields,
// their texts and extension lines, the anonymous block that holds a dimension's text, and
// the records they hand to the dimension, leader and arrow converters. All four count as
// text: the second pass writes them in its text run.
#pragma once

#include "platform/text_reader.h"
#include "tvrl_to_dxf/entity_record.h"
#include "tvrl_to_dxf/group_writers.h"

namespace tvrl_to_dxf {

// A text height, or an arrow's own size, times this is the barb length of an arrowhead
// (the secant of the barb angle), so that the arrowhead is as long as that size.
inline constexpr double kArrowSizeFactor = 1.013793755;
// The second text of a three-line dimension text starts this many text heights above the
// end of the first line.
inline constexpr double kSecondLineOffset = 0.8;

// Prefix of the names of dimension blocks, followed by the block number.
inline constexpr char kDimensionBlockPrefix[] = "*D";

// In every function below, mode is 0 in the first pass, else the run mode of the second
// pass (1 all, 2 text only, 3 graphics only), and `out` is where that mode writes:
// "DIM_BLK.TMP" in the first pass, the DXF target in the second.

// GENDIM: its kind, item counts and array, then its text into a separate record whose
// attributes g takes. For kinds 50 to 53 (54 counts as 50) with "DIM_BLK.TMP" open, g
// names the next dimension block ("*D" + DimensionBlockCounter); the first pass opens
// that block with the text, and the second sets the text's middle point for the
// DIMENSION entity. Without a block the text is written as TEXT in the second pass.
void ConvertGendimStatement(platform::TextReader& source, GroupSink& out, EntityRecord& g, int mode);

// Writes a dimension text (mode 0 or 1, 2; nothing for 3). A text of three lines becomes
// the first line alone and a two-line text from the end of the first line, raised by
// 0.8 of the height: the tolerance pair beside the nominal value.
void WriteDimensionText(GroupSink& out, EntityRecord t, int mode);

// Leader note: the three leader points, then the note's text, written in the second pass
// (extents in the first). g takes the text's attributes, and its height times
// kArrowSizeFactor as barb length.
void ConvertLeaderNote(platform::TextReader& source, GroupSink& out, EntityRecord& g, int mode);

// Arrow: its two points, size (scaled into the barb length) and attributes.
void ReadArrowArguments(platform::TextReader& source, EntityRecord& g);

// Extension line: a flat LINE in the second pass, extents in the first.
void ConvertExtensionLine(platform::TextReader& source, GroupSink& out, EntityRecord& g, int mode);

// True for the codes of the four annotation statements.
bool IsAnnotationStatement(int code);
// One annotation statement as a pass handles it: the statement, then its graphics when
// its view is translated and the run is not graphics only.
void TranslateAnnotation(platform::TextReader& source, GroupSink& out, EntityRecord& rec, int mode);
// The first pass's form: `out` is "DIM_BLK.TMP" when it is open.
void TranslateAnnotationFirstPass(platform::TextReader& source, EntityRecord& rec);

}  // namespace tvrl_to_dxf
