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

void PutPoint(const DxfEntity& e, std::size_t k) {
  PutCoordinate(e.X[k]);
  PutSeparator();
  PutCoordinate(e.Y[k]);
  PutSeparator();
  PutCoordinate(e.Z[k]);
  PutSeparator();
}

void PutColourAndLevel(const DxfEntity& e) {
  WriteColour(e.Colour);
  WriteLevel(e.Level);
}

}  // namespace

int TvrlColour(int dxf_colour) {
  int c = std::abs(dxf_colour);
  if (c < 1 || c > 16) c = layers.LayerTable[0].Colour;
  // Entry 0 is always within 1 to 16; the guard keeps a broken state from reading outside.
  if (c < 1 || c > 16) c = 7;
  return kColourMap[static_cast<std::size_t>(c)];
}

void WriteColour(int colour) { PutInteger(TvrlColour(colour)); }

void WriteLevel(int level) {
  PutSeparator();
  PutInteger(level == 0 ? FindLayer("0") : level);
}

void WriteLineTypeAndGroup(int line_type, int group) {
  if (line_type > 0) {
    PutSeparator();
    PutInteger(line_type);
  } else if (line_type == 0) {
    PutSeparator();
    PutInteger(layers.LayerTable[0].LineType);
  } else if (line_type <= -3) {
    PutSeparator();
    PutInteger(line_type + 10);
  }
  if (group > 0 && translation.Grouping) {
    PutSeparator();
    PutInteger(group);
    PutSeparator();
    PutInteger(translation.GroupMember);
  } else {
    Put(kEmptyGroupTail);
  }
  EndLine();
}

void WriteTvrlLine(const DxfEntity& e, int group) {
  Put("LINE    ");
  PutPoint(e, 1);
  PutPoint(e, 2);
  PutColourAndLevel(e);
  WriteLineTypeAndGroup(e.LineType, group);
}

void WriteTvrlPoint(const DxfEntity& e, int group) {
  Put("POINT   ");
  PutPoint(e, 1);
  PutColourAndLevel(e);
  WriteLineTypeAndGroup(-1, group);
}

void WriteTvrlCircleOrArc(const DxfEntity& e, int group) {
  const bool circle = e.Kind == EntityKind::kCircle;
  Put(circle ? "CIRCLE  " : "ARC     ");
  PutPoint(e, 1);
  PutCoordinate(e.Size);
  PutSeparator();
  if (!circle) {
    double start = e.Angle1;
    double end = e.Angle2;
    shell::NormalizeAngle(start);
    shell::NormalizeAngle(end);
    PutCoordinate(start);
    PutSeparator();
    PutCoordinate(end);
    PutSeparator();
  }
  PutInteger(e.View);
  PutSeparator();
  PutColourAndLevel(e);
  // Arcs always carry line type 1.
  WriteLineTypeAndGroup(circle ? e.LineType : 1, group);
}

void WriteTvrlText(const DxfEntity& e, int group) {
  std::string text = e.Text;
  ConvertText(text);
  Put("TEXT    ");
  PutCoordinate(e.X[1]);
  PutSeparator();
  PutCoordinate(e.Y[1]);
  PutSeparator();
  // The closing backquote starts the second line; the TVRL reader takes this as one line.
  Put("`");
  Put(text);
  EndLine();
  Put("`");
  PutSeparator();
  PutCoordinate(e.Angle1);
  PutSeparator();
  PutCoordinate(e.Size);
  PutSeparator();
  PutCoordinate(e.ScaleX * kTextAspect);
  PutSeparator();
  PutInteger(e.View);
  PutSeparator();
  PutColourAndLevel(e);
  WriteLineTypeAndGroup(translation.TextFont, group);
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
