// The one record that carries a TVRL statement's fields to the converters and an entity's
// fields to the DXF writers.
#pragma once

#include <array>
#include <string>

#include "tvrl_to_dxf/one_based.h"

namespace tvrl_to_dxf {

inline constexpr std::size_t kNameLength = 12;      // DXF names: layer, line type
inline constexpr std::size_t kTextLineLength = 79;  // one text line
inline constexpr int kTextLines = 10;               // Text[0..9]
inline constexpr int kRecordPoints = 8;

struct EntityRecord {
  std::string Layer = "0";   // DXF layer name, "L" + the TVRL level; at most 12 characters
  std::string LineTypeName;  // "CONTINUOUS", "DASHED", "CENTER", "HIDDEN", or empty
  int View = 1;              // TVRL view in which the coordinates are given
  int Colour = 0;            // DXF colour number once resolved
  int Level = 0;             // TVRL level, 1 to 256 once resolved
  int LineType = 0;          // TVRL line type, 1 to 4 once resolved
  int Spare1 = 0;            // read from some statements, used by no writer
  int Spare2 = 0;
  int Pen = 1;               // TVRL pen, 1 to 8
  int LineWidth = 1;         // TVRL line width, odd, 1 to 15
  OneBased<double, kRecordPoints> X, Y, Z;  // up to eight points
  OneBased<double, kRecordPoints> W;        // a fourth value per point (TEXT: W[1] aspect, W[2] angle)
  OneBased<int, 6> Ints;                    // integer arguments of polygons and dimensions
  std::array<std::string, kTextLines> Text;  // text lines of at most 79 characters
  int Command = 0;           // statement code that produced the record
  int Count = 0;             // TEXT: index of the last line used (-1 = none); SPLINE: nodes or spans
  std::string SplineType;    // spline type code, at most 4 characters
  std::string ArrayName;     // array a polygon, spline or dimension refers to, at most 8 characters
  bool Flag = true;          // SPLINE: node list; GENDIM: block form
};

// Every field but Command back to the defaults above.
void InitEntityRecord(EntityRecord& rec);
// Point `to` := point `from` (the end of one segment becomes the start of the next).
void CopyPoint(EntityRecord& rec, int to, int from);

}  // namespace tvrl_to_dxf
