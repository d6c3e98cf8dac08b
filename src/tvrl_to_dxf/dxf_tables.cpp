// Extents, HEADER, TABLES and the colour map.
#include "tvrl_to_dxf/dxf_tables.h"

#include <array>
#include <cmath>
#include <string>
#include <string_view>

#include "tvrl_to_dxf/annotation_statements.h"
#include "tvrl_to_dxf/temporary_files.h"
#include "tvrl_to_dxf/translation_state.h"

namespace tvrl_to_dxf {

namespace {

// Prepares what a DXF file needs ahead of its entities. UpdateExtents grows one shared pair of
// corners point by point, and WriteHeaderExtents later widens that pair and writes it. The tables
// go to a temporary file in pieces: OpenTableFile leaves the LAYER table open after layer "0",
// WriteLayerEntry supplies further entries, and CloseTableFile ends the table, so they must run in
// that order.
constexpr double kMargin = 0.05;
constexpr int kLayerTableSize = 257;  // 256 levels and layer "0"
constexpr int kEntryFlags = 64;
constexpr int kAlignmentA = 65;

// Positive dashes are drawn and negative ones are gaps; pattern_length is the sum of their sizes,
// for CENTER 1.0 + 0.25 + 0.25 + 0.25 = 1.75. dash_count tells how many of the six slots are in
// use.
struct LineTypeEntry {
  const char* name;
  const char* description;
  double pattern_length;
  std::array<double, 6> dashes;
  int dash_count;
};

constexpr LineTypeEntry kLineTypes[] = {
    {"CONTINUOUS", "Solid line", 0.0, {}, 0},
    {"DASHED", "-- -- -- -- -- -- -- -- -- -- -- -- -- -- -- ", 0.75, {0.5, -0.25}, 2},
    {"CENTER", "---- - ---- - ---- - ---- - ---- - ---- - ----", 1.75, {1.0, -0.25, 0.25, -0.25}, 4},
    {"HIDDEN", "----- - - ----- - - ----- - - ----- - - ----", 2.5, {1.25, -0.25, 0.25, -0.25, 0.25, -0.25}, 6},
};

// Indexed by TVRL colour; MapColour never looks up entry 0, which just fills the place before
// colour 1.
constexpr std::array<int, 16> kDxfColour = {0, 11, 9, 10, 2, 12, 14, 8, 13, 5, 3, 4, 1, 6, 15, 7};

void WriteEmptyTable(GroupSink& sink, const char* name) {
  WriteGroupString(sink, group::kStart, "TABLE");
  WriteGroupString(sink, group::kName, name);
  WriteGroupInteger(sink, group::kFlags, 0);
  WriteGroupString(sink, group::kStart, "ENDTAB");
}

}  // namespace

// A low.X above high.X marks extents without a point, and the first point then sets both corners.
// After (3, 4), the point (1, 6) gives X from 1 to 3 and Y from 4 to 6.
void UpdateExtents(double x, double y) {
  ExtentCorner& low = Current().tables.Extents[1];
  ExtentCorner& high = Current().tables.Extents[2];
  if (low.X > high.X) {
    low.X = high.X = x;
    low.Y = high.Y = y;
    return;
  }
  if (x < low.X) {
    low.X = x;
  } else if (x > high.X) {
    high.X = x;
  }
  if (y < low.Y) {
    low.Y = y;
  } else if (y > high.Y) {
    high.Y = y;
  }
}

// Changes the stored corners, so it must run once, after the last UpdateExtents: X from 0 to 200
// becomes -10 to 210, and a second call would add 11 more on each side.
void WriteHeaderExtents(GroupSink& target) {
  ExtentCorner& low = Current().tables.Extents[1];
  ExtentCorner& high = Current().tables.Extents[2];
  const double dx = std::fabs(high.X - low.X) * kMargin;
  const double dy = std::fabs(high.Y - low.Y) * kMargin;
  low.X -= dx;
  high.X += dx;
  low.Y -= dy;
  high.Y += dy;
  for (const int i : {1, 2}) {
    const ExtentCorner& corner = Current().tables.Extents[i];
    WriteGroupString(target, group::kVariableName, corner.Name);
    WriteGroupReal(target, group::kFirstX, corner.X);
    WriteGroupReal(target, group::kFirstY, corner.Y);
  }
}

void WriteHeaderDimensionVariables(GroupSink& target) {
  const double h = Current().reading.DimensionTextHeight;
  if (h == 0.0) return;
  // A dimension block draws its arrowheads as long as its text is high, its extension
  // lines from the origins on and two text heights past the dimension line, and its text
  // 0.8 of a height off the line: readers that draw a DIMENSION anew from its definition
  // points draw it so with these.
  const struct {
    const char* name;
    double value;
  } variables[] = {
      {"$DIMTXT", h}, {"$DIMASZ", h}, {"$DIMEXO", 0.0}, {"$DIMEXE", 2.0 * h}, {"$DIMGAP", kSecondLineOffset * h},
  };
  for (const auto& v : variables) {
    WriteGroupString(target, group::kVariableName, v.name);
    WriteGroupReal(target, group::kSize, v.value);
  }
}

void WriteLineTypeTable(GroupSink& sink) {
  WriteGroupString(sink, group::kStart, "TABLE");
  WriteGroupString(sink, group::kName, "LTYPE");
  // In a table head this group holds the number of entries, here 4, while in an entry it holds
  // flags.
  WriteGroupInteger(sink, group::kFlags, static_cast<int>(std::size(kLineTypes)));
  for (const LineTypeEntry& entry : kLineTypes) {
    WriteGroupString(sink, group::kStart, "LTYPE");
    WriteGroupString(sink, group::kName, entry.name);
    WriteGroupInteger(sink, group::kFlags, kEntryFlags);
    // The patterns' descriptions are longer than a string group holds.
    if (entry.dash_count == 0) {
      WriteGroupString(sink, group::kSecondName, entry.description);
    } else {
      WriteGroupLongString(sink, group::kSecondName, entry.description);
    }
    WriteGroupInteger(sink, group::kFlags72, kAlignmentA);
    WriteGroupInteger(sink, group::kFlags73, entry.dash_count);
    WriteGroupReal(sink, group::kSize, entry.pattern_length);
    for (int i = 0; i < entry.dash_count; ++i) {
      WriteGroupReal(sink, group::kDashLength, entry.dashes[static_cast<std::size_t>(i)]);
    }
  }
  WriteGroupString(sink, group::kStart, "ENDTAB");
}

void OpenTableFile() {
  TemporaryFiles& files = Current().files;
  // A name chosen earlier is used again. Otherwise the fixed name is split before its dot into
  // "TABLE" and ".TMP" for the choice.
  if (files.TableFileName.empty()) {
    const std::string_view name(kTableFileName);
    const std::size_t dot = name.find('.');
    files.TableFileName = ChooseTemporaryFileName(name.substr(0, dot), name.substr(dot));
  }
  files.TableFileStatus = !files.TableFileName.empty() && files.TableFile.Create(files.TableFileName) ? 0 : 1;
  if (files.TableFileStatus != 0) return;
  Current().own_files.Register(files.TableFileName);
  FileGroupSink sink(files.TableFile);
  WriteGroupString(sink, group::kStart, "SECTION");
  WriteGroupString(sink, group::kName, "TABLES");
  WriteLineTypeTable(sink);
  WriteGroupString(sink, group::kStart, "TABLE");
  WriteGroupString(sink, group::kName, "LAYER");
  // The count is written before the layers are known, so it is the largest possible one.
  WriteGroupInteger(sink, group::kFlags, kLayerTableSize);
  WriteGroupString(sink, group::kStart, "LAYER");
  WriteGroupString(sink, group::kName, "0");
  WriteGroupInteger(sink, group::kFlags, 0);
  WriteGroupInteger(sink, group::kColour, 7);
  WriteGroupString(sink, group::kLineTypeName, "CONTINUOUS");
}

// Does not look at TableFileStatus, so it needs a file that OpenTableFile opened. The BLOCKS
// section is left without its ENDSEC, which must follow after the blocks.
void CloseTableFile() {
  FileGroupSink sink(Current().files.TableFile);
  WriteGroupString(sink, group::kStart, "ENDTAB");
  WriteEmptyTable(sink, "STYLE");
  WriteEmptyTable(sink, "VIEW");
  WriteGroupString(sink, group::kStart, "ENDSEC");
  WriteGroupString(sink, group::kStart, "SECTION");
  WriteGroupString(sink, group::kName, "BLOCKS");
  Current().files.TableFile.Close();
}

// Writes the colour as it stands, so any mapping must come first, and does not check for an
// earlier entry of the same layer.
void WriteLayerEntry(GroupSink& sink, const EntityRecord& rec) {
  WriteGroupString(sink, group::kStart, "LAYER");
  WriteGroupString(sink, group::kName, rec.Layer);
  WriteGroupInteger(sink, group::kFlags, kEntryFlags);
  WriteGroupString(sink, group::kLineTypeName, rec.LineTypeName);
  WriteGroupInteger(sink, group::kColour, rec.Colour);
}

// Apply it once per colour, since the results lie in the input range too: 1 becomes 11, and 11
// mapped again would become 4.
void MapColour(int& colour) {
  if (colour >= 1 && colour <= 15) colour = kDxfColour[static_cast<std::size_t>(colour)];
}

}  // namespace tvrl_to_dxf
