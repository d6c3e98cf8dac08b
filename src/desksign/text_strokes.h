// One line of text as a block of the KELVIRO viewer file (colour record, point
// list, line list), and the viewer file under construction.
#pragma once

#include <string>
#include <string_view>

namespace desksign {

// The viewer file while it is written: the whole text in memory (written to disk in one go
// when the file is closed), every line ended by CR LF, and the PointCounter of the S points.
struct ViewerFile {
  std::string text;
  long point_counter = 0;  // number of the last S point written; 0 for a new file

  void Put(std::string_view s) { text.append(s); }
  void PutInt(long long value);  // decimal, no leading blanks or zeros
  void EndLine() { text.append("\r\n"); }
};

// Appends the block of one text line and advances file.point_counter. Writes
// nothing when no character of text has a visible glyph (empty, blanks, unsupported ones).
// Angles in degrees; 120 font units become scale_along along the text and scale_up upwards.
void DrawTextLine(ViewerFile& file, int colour, double scale_along, double scale_up, double angle1,
                  double angle2, double angle3, double x0, double y0, double z0, std::string_view text);

}  // namespace desksign
