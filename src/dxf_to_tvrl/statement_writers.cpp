// TVRL statement writers.
#include "dxf_to_tvrl/statement_writers.h"

#include <array>
#include <cstdlib>
#include <string>

#include "dxf_to_tvrl/layer_table.h"
#include "dxf_to_tvrl/text_conversion.h"
#include "dxf_to_tvrl/translation_state.h"
#include "dxf_to_tvrl/tvrl_output.h"
#include "shell/geometry.h"

namespace dxf_to_tvrl {

namespace {

// TVRL colour of DXF colours 1 to 16 (index 0 unused).
constexpr std::array<int, 17> kColourMap = {0, 12, 4, 10, 11, 9, 13, 15, 7, 2, 3, 1, 5, 8, 6, 14, 15};

// A text width factor of 1 is a TVRL aspect of 0.75.
constexpr double kTextAspect = 0.75;

// Leaves a trailing separator behind, so the next field must be written without one of its own.
// Index 1 is the first point of the record and index 2 the second point of a LINE.
void PointFields(StatementLine& line, const DxfEntity& e, std::size_t k) {
  line.Coordinate(e.X[k]);
  line.Separator();
  line.Coordinate(e.Y[k]);
  line.Separator();
  line.Coordinate(e.Z[k]);
  line.Separator();
}

void ColourField(StatementLine& line, int colour) { line.Integer(TvrlColour(colour)); }

void LevelField(StatementLine& line, int level) {
  line.Separator();
  line.Integer(level == 0 ? FindLayer("0") : level);
}

// The colour has no separator of its own because the field before it left one; the level brings
// its own. What follows must therefore start with a separator, as the line-type field and both
// group tails do.
void ColourAndLevelFields(StatementLine& line, const DxfEntity& e) {
  ColourField(line, e.Colour);
  LevelField(line, e.Level);
}

// The line type and the group tail, and the end of the statement.
void LineTypeAndGroupFields(StatementLine& line, int line_type, int group) {
  // Values -1 and -2 match no branch, so the statement goes straight on to the group tail.
  if (line_type > 0) {
    line.Separator();
    line.Integer(line_type);
  } else if (line_type == 0) {
    line.Separator();
    line.Integer(Current().layers.LayerTable[0].LineType);
  } else if (line_type <= -3) {
    // An encoded text font arrives here: font 3 is held as -7 in version A and written as 3, while
    // in versions B to D it is held as -8 and written as 2.
    line.Separator();
    line.Integer(line_type + 10);
  }
  // Both conditions count, since a caller may still pass a group number while grouping is off; the
  // tail is then the same as outside any group.
  if (group > 0 && Current().state.Grouping) {
    line.Separator();
    line.Integer(group);
    line.Separator();
    line.Integer(Current().state.GroupMember);
  } else {
    line.Text(kEmptyGroupTail);
  }
  line.EndLine();
}

}  // namespace

// The sign is dropped before the range check: -5 becomes 5 and gives 9, while 0 or 256 takes the
// colour of layer table entry 0.
int TvrlColour(int dxf_colour) {
  int c = std::abs(dxf_colour);
  if (c < 1 || c > 16) c = Current().layers.LayerTable[0].Colour;
  // Entry 0 is always within 1 to 16; the guard keeps a broken state from reading outside.
  if (c < 1 || c > 16) c = 7;
  return kColourMap[static_cast<std::size_t>(c)];
}

// Ends with Done instead of a line end, so the caller can go on with the same line and must end it
// itself.
void WriteColour(int colour) {
  StatementLine line;
  ColourField(line, colour);
  line.Done();
}

void WriteLevel(int level) {
  StatementLine line;
  LevelField(line, level);
  line.Done();
}

// Needs no Done: the line end written by the helper already hands the text to the target.
void WriteLineTypeAndGroup(int line_type, int group) {
  StatementLine line;
  LineTypeAndGroupFields(line, line_type, group);
}

void WriteTvrlLine(const DxfEntity& e, int group) {
  StatementLine line;
  line.Text("LINE    ");
  PointFields(line, e, 1);
  PointFields(line, e, 2);
  ColourAndLevelFields(line, e);
  LineTypeAndGroupFields(line, e.LineType, group);
}

void WriteTvrlPoint(const DxfEntity& e, int group) {
  StatementLine line;
  line.Text("POINT   ");
  PointFields(line, e, 1);
  ColourAndLevelFields(line, e);
  // Passing -1 leaves the line-type field out of a POINT.
  LineTypeAndGroupFields(line, -1, group);
}

void WriteTvrlCircleOrArc(const DxfEntity& e, int group) {
  const bool circle = e.Kind == EntityKind::kCircle;
  StatementLine line;
  line.Text(circle ? "CIRCLE  " : "ARC     ");
  PointFields(line, e, 1);
  line.Coordinate(e.Size);
  line.Separator();
  if (!circle) {
    // The angles are normalised in local copies, because the record must stay as it was read.
    double start = e.Angle1;
    double end = e.Angle2;
    shell::NormalizeAngle(start);
    shell::NormalizeAngle(end);
    line.Coordinate(start);
    line.Separator();
    line.Coordinate(end);
    line.Separator();
  }
  line.Integer(e.View);
  line.Separator();
  ColourAndLevelFields(line, e);
  // Arcs always carry line type 1.
  LineTypeAndGroupFields(line, circle ? e.LineType : 1, group);
}

void WriteTvrlText(const DxfEntity& e, int group) {
  // Conversion works in place, hence the copy. It also turns backquotes inside the text into
  // apostrophes, so none of them can end the string early.
  std::string text = e.Text;
  ConvertText(text);
  StatementLine line;
  line.Text("TEXT    ");
  line.Coordinate(e.X[1]);
  line.Separator();
  line.Coordinate(e.Y[1]);
  line.Separator();
  // The closing backquote starts the second line; the TVRL reader takes this as one line.
  line.Text("`");
  line.Text(text);
  line.EndLine();
  // Started only after the first line was handed over, since each StatementLine writes directly
  // into the target's buffer.
  StatementLine second;
  second.Text("`");
  second.Separator();
  second.Coordinate(e.Angle1);
  second.Separator();
  second.Coordinate(e.Size);
  second.Separator();
  second.Coordinate(e.ScaleX * kTextAspect);
  second.Separator();
  second.Integer(e.View);
  second.Separator();
  ColourAndLevelFields(second, e);
  // The font travels in the line-type argument, so the record's own line type is not written for a
  // TEXT.
  LineTypeAndGroupFields(second, Current().state.TextFont, group);
}

void WriteGroupStatement(std::string_view name, int number, int last) {
  Put("GROUP \"");
  Put(name);
  Put("\", ");
  PutInteger(number);
  PutSeparator();
  PutInteger(last);
  EndLine();
}

}  // namespace dxf_to_tvrl
